#pragma once
// Renderer: the base of everything drawn. Holds material slots, a sorting layer and order, and gives
// world bounds from the subclass's local bounds.
//
// Shared versus own materials: SharedMaterial(s) are the materials as assigned, possibly used by many
// renderers. Material() / Materials() give this renderer's own copies: the first access replaces the
// slot(s) with a copy named "<name> (Instance)", later accesses return the same copy. Changing a copy
// never touches the shared material.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
public:
    using MaterialPtr = std::shared_ptr<engine::Material>;

    /// The first slot as assigned (null when there is none).
    MaterialPtr SharedMaterial() const { return slots_.empty() ? nullptr : slots_[0].material; }
    std::vector<MaterialPtr> SharedMaterials() const;
    /// Sets slot 0 (adding it when the renderer has no slot); the slot shares the material.
    void SetSharedMaterial(MaterialPtr material);
    /// Replaces every slot.
    void SetSharedMaterials(std::vector<MaterialPtr> materials);

    /// This renderer's own copy of slot 0, made on first access (null when the slot is empty).
    MaterialPtr Material();
    /// Own copies of every slot, made where not made yet.
    std::vector<MaterialPtr> Materials();
    /// Assigns slot 0 as this renderer's own material (no copy is made of it later).
    void SetMaterial(MaterialPtr material);
    void SetMaterials(std::vector<MaterialPtr> materials);
    int MaterialCount() const { return static_cast<int>(slots_.size()); }

    /// World-space box around what is drawn.
    Bounds GetBounds() const;
    /// Local-space box; subclasses give theirs (a unit point by default).
    virtual Bounds LocalBounds() const { return Bounds(Vector3::Zero(), Vector3::Zero()); }

    /// Enabled and its object active.
    bool IsVisible() const { return IsActiveAndEnabled(); }

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(ShadowCastingMode mode) { shadowCasting_ = mode; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool on) { receiveShadows_ = on; }

protected:
    Renderer() = default;
    /// A copy shares the material slots of the original; its own copies are made afresh on access.
    Renderer(const Renderer& other);

private:
    struct Slot {
        MaterialPtr material;
        bool own = false; // made (or assigned) for this renderer alone
    };
    void MakeOwn(Slot& slot);

    std::vector<Slot> slots_;
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
};

/// The world box around a local box under a matrix (its eight corners transformed).
Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local);

} // namespace engine
