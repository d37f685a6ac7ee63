#pragma once
// Creative mode: a plain, flat look for filming runs. A solid background colour instead of the sky, fog
// in that colour, road materials without metal, gloss, emission and textures, optionally no background
// buildings, and no interface while the character runs (the run's first frame switches the UI camera
// off; the finish switches it on again). The creative panel (CreativeEditUI) switches the look, the fog
// and the buildings and chooses what the colour picker colours.

#include "game/runner/level/EditorMode.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider;
class Graphic;
class Image;
class Material;
class Texture;
class Toggle;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

class CreativeMode : public engine::Component {
public:
    engine::Color cameraBackgroundColor{0.93f, 0.93f, 0.96f, 1};
    engine::Color roadColor{0.78f, 0.8f, 0.86f, 1};
    std::shared_ptr<engine::Texture> emptyMatTexture;
    engine::Color defaultFogColor;
    std::vector<engine::Color> defaultMatColors;
    std::vector<std::shared_ptr<engine::Texture>> defaultTextures;
    static inline CreativeMode* instance = nullptr;
    bool isActive = false;

    /// Creative mode exists and is on.
    static bool IsOn() { return EditorMode::CreativeModeOn(); }
    /// The road materials the look changes (the scene's ShaderManager's).
    static std::vector<std::shared_ptr<engine::Material>> RoadMaterials();

    void EnableCreativeMode(bool enable);
    void OnPlayerTouchedFinish(engine::Collider* collider);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

/// The hue ring and saturation-value square colour picker. Positions are measured in the largest square
/// centred in the control (x and y from -0.5 to 0.5); the ring lies between HueCircleInner and 0.5.
class ColorPicker : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
public:
    enum class PointerDownLocation { HueCircle = 0, SVSquare = 1, Outside = 2 };
    float HueCircleInner = 0.38f;
    float SVSquareSize = 0.24f;
    PointerDownLocation pointerDownLocation = PointerDownLocation::Outside;
    float h = 0, s = 0, v = 0;
    /// Receives the colour whenever it is applied; assigning replaces every callback.
    std::function<void(engine::Color)> onColorChanged;
    std::vector<std::function<void(engine::Color)>> extraCallbacks;

    engine::Color color() const;
    void color(engine::Color c);
    /// A press at a point of the picker's square (-0.5..0.5 each way).
    void PressAt(engine::Vector2 p);
    void DragTo(engine::Vector2 p);
    void Release() { pointerDownLocation = PointerDownLocation::Outside; }
    void Apply();

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

private:
    engine::Vector2 SquarePoint(const engine::PointerEventData& data) const;
    bool Hue(engine::Vector2 p);
    void SatVal(engine::Vector2 p);
};

class ColorPreview : public engine::Component {
public:
    engine::Ref<engine::Graphic> previewGraphic;
    engine::Ref<ColorPicker> colorPicker;
    void OnColorChanged(engine::Color c);
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

class CreativeEditUI : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> GameStartCanvases;
    engine::Ref<engine::SceneObject> buildings;
    engine::Ref<engine::Toggle> modeToggle, fogToggle, bgColorToggle, roadColorToggle, buildingsToggle;
    engine::Ref<ColorPicker> colorPicker;
    std::vector<std::shared_ptr<engine::Material>> mats;

    void ModeToggleChanged(bool on);
    void FogToggleChanged(bool on);
    void BgColorToggleChanged(bool on);
    void RoadColorToggleChanged(bool on);
    void BuildingsToggleChanged(bool on);
    void OnFogColorChanged(engine::Color c);
    void BgColorChanged(engine::Color c);
    void RoadColorChanged(engine::Color c);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void DetachPicker();
};

} // namespace StudioZorvik
