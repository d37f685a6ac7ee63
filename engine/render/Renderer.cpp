/*
 * Manages a renderer's material slots and turns its local bounds into world bounds. Each slot
 * pairs a material with an own flag, and that flag decides whether MakeOwn still has to copy the
 * material before handing it out. The shared setters clear the flag, and the own setters raise it
 * for any material that is not null.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other), slots_(other.slots_), sortingOrder_(other.sortingOrder_),
      sortingLayerName_(other.sortingLayerName_), shadowCasting_(other.shadowCasting_),
      receiveShadows_(other.receiveShadows_) {
    // The copied slots still point at the original's materials, so a flag left set would let both
    // renderers edit the same one.
    for (Slot& s : slots_)
        s.own = false;
}

std::vector<Renderer::MaterialPtr> Renderer::SharedMaterials() const {
    std::vector<MaterialPtr> out;
    out.reserve(slots_.size());
    for (const Slot& s : slots_)
        out.push_back(s.material);
    return out;
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (slots_.empty()) slots_.emplace_back();
    slots_[0] = {std::move(material), false};
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    slots_.clear();
    for (auto& m : materials)
        slots_.push_back({std::move(m), false});
}

void Renderer::MakeOwn(Slot& slot) {
    if (slot.own || !slot.material) return;
    auto copy = std::make_shared<engine::Material>(*slot.material);
    copy->SetName(slot.material->Name() + " (Instance)");
    slot.material = std::move(copy);
    slot.own = true;
}

Renderer::MaterialPtr Renderer::Material() {
    if (slots_.empty()) return nullptr;
    MakeOwn(slots_[0]);
    return slots_[0].material;
}

std::vector<Renderer::MaterialPtr> Renderer::Materials() {
    for (Slot& s : slots_)
        MakeOwn(s);
    return SharedMaterials();
}

void Renderer::SetMaterial(MaterialPtr material) {
    if (slots_.empty()) slots_.emplace_back();
    // An empty slot has nothing to own, so its flag stays false.
    bool own = material != nullptr;
    slots_[0] = {std::move(material), own};
}

void Renderer::SetMaterials(std::vector<MaterialPtr> materials) {
    slots_.clear();
    for (auto& m : materials) {
        bool own = m != nullptr;
        slots_.push_back({std::move(m), own});
    }
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    Vector3 lo = local.min(), hi = local.max();
    Vector3 first = m.MultiplyPoint(lo);
    // Starting from a transformed corner rather than the origin keeps the origin out of the box
    // unless the shape reaches it.
    Bounds out(first, Vector3::Zero());
    for (int i = 1; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick hi over lo for x, y and z, so i = 5 gives (hi.x, lo.y, hi.z).
        // Corner 0 is lo, already in the box.
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(m.MultiplyPoint(corner));
    }
    return out;
}

Bounds Renderer::GetBounds() const {
    return TransformBounds(GetTransform()->LocalToWorldMatrix(), LocalBounds());
}

} // namespace engine
