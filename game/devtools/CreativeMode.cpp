/*
 * Switches the scene between its normal and its flat look and lets a panel recolour it live. A
 * pointer position becomes hue, saturation and value in ColorPicker, which passes the colour to
 * onColorChanged and to extraCallbacks; the CreativeEditUI toggles take over the first,
 * ColorPreview joins the second. CreativeMode saves the fog and road colours in OnEnable and the
 * replaced textures when the look goes on, so both must have happened before it can put them back.
 * The materials are changed in place, not copied.
 */
#include "game/devtools/CreativeMode.h"

#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/ShaderManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace StudioZorvik {

namespace {

// Global illumination flags of a material: any emissive (realtime and baked), or emissive is black.
constexpr int kAnyEmissive = 3;
constexpr int kEmissiveIsBlack = 4;

} // namespace

std::vector<std::shared_ptr<engine::Material>> CreativeMode::RoadMaterials() {
    ShaderManager* shaders = ShaderManager::instance;
    return shaders ? shaders->roadMaterials : std::vector<std::shared_ptr<engine::Material>>{};
}

void CreativeMode::Awake() {
    instance = this;
    // EditorMode keeps the address of isActive, so a later write to the flag needs no further
    // call, and OnDestroy has to clear the pointer before the flag goes away.
    EditorMode::creativeModeSwitch = &isActive;
    if (!subscribed_) {
        PlayerController::OnPlayerTouchedFinish += ZORVIK_METHOD(this, &CreativeMode::OnPlayerTouchedFinish);
        subscribed_ = true;
    }
}

void CreativeMode::OnDestroy() {
    if (subscribed_)
        PlayerController::OnPlayerTouchedFinish -= ZORVIK_METHOD(this, &CreativeMode::OnPlayerTouchedFinish);
    subscribed_ = false;
    // A newer CreativeMode may have put itself into both pointers in its own Awake; they are
    // cleared only while they still belong to this one.
    if (instance == this) {
        instance = nullptr;
        EditorMode::creativeModeSwitch = nullptr;
    }
}

void CreativeMode::OnEnable() {
    defaultFogColor = engine::RenderSettings::FogColor();
    // Colours are matched to materials by position, so an empty slot still gets an entry and index
    // i keeps meaning material i.
    defaultMatColors.clear();
    for (const auto& m : RoadMaterials())
        defaultMatColors.push_back(m ? m->GetColor() : engine::Color{});
}

// Fetches the road materials afresh and pairs them with the saved colours and textures by index,
// so their order must stay the same between on and off. Call it with true once before the next
// false: a second pass would save emptyMatTexture as the original.
void CreativeMode::EnableCreativeMode(bool enable) {
    engine::Camera* cam = engine::Camera::Main();
    const auto materials = RoadMaterials();
    if (enable) {
        if (cam) {
            cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
            cam->SetBackgroundColor(cameraBackgroundColor);
        }
        engine::RenderSettings::SetFogColor(cameraBackgroundColor);
        defaultTextures.assign(materials.size(), nullptr);
        for (std::size_t i = 0; i < materials.size(); ++i) {
            engine::Material* m = materials[i].get();
            if (!m) continue;
            const engine::Color saved = i < defaultMatColors.size() ? defaultMatColors[i] : m->GetColor();
            // The _Metallic property splits the materials into two kinds. Those that have it keep
            // their saved colour and lose shine and glow; the others take roadColor and give up
            // their texture, which is stored first.
            if (m->HasProperty("_Metallic")) {
                m->SetInt("_SmoothnessTextureChannel", 1);
                m->SetFloat("_Metallic", 0);
                m->SetFloat("_GlossMapScale", 0);
                m->SetColor(saved);
                m->DisableKeyword("_EMISSION");
                m->SetInt("_GlobalIlluminationFlags", kEmissiveIsBlack);
                m->SetColor("_EmissionColor", engine::Color{0, 0, 0, 1});
            } else {
                m->SetColor(roadColor);
                defaultTextures[i] = m->MainTexture();
                m->SetMainTexture(emptyMatTexture);
            }
        }
    } else {
        if (cam) cam->SetClearFlags(engine::CameraClearFlags::Skybox);
        engine::RenderSettings::SetFogColor(defaultFogColor);
        // Both saved lists are checked for length. If the look was never on, defaultTextures is
        // empty and the textures stay as they are; a material beyond the saved colours keeps its
        // current one.
        for (std::size_t i = 0; i < materials.size(); ++i) {
            engine::Material* m = materials[i].get();
            if (!m) continue;
            if (i < defaultMatColors.size()) m->SetColor(defaultMatColors[i]);
            if (m->HasProperty("_Metallic")) {
                m->SetInt("_SmoothnessTextureChannel", 1);
                m->EnableKeyword("_EMISSION");
                m->SetInt("_GlobalIlluminationFlags", kAnyEmissive);
            } else if (i < defaultTextures.size()) {
                m->SetMainTexture(defaultTextures[i]);
            }
        }
    }
}

void CreativeMode::OnPlayerTouchedFinish(engine::Collider*) {
    // The flag is tested when the finish is touched, so the subscription can stay in place while
    // the look is off.
    if (!isActive) return;
    if (ObjectManager* registry = ObjectManager::instance(); registry && registry->UICamera)
        registry->UICamera->SetEnabled(true);
}

// ---- ColorPicker ----

engine::Color ColorPicker::color() const {
    return engine::Color::HSVToRGB(h, s, v);
}

void ColorPicker::color(engine::Color c) {
    engine::Color::RGBToHSV(c, h, s, v);
    Apply();
}

void ColorPicker::Awake() {
    h = s = v = 0;
    Apply();
}

void ColorPicker::Apply() {
    engine::Color c = color();
    // Hue, saturation and value carry no opacity, so listeners are given a fully opaque colour.
    c.a = 1;
    if (onColorChanged) onColorChanged(c);
    // A callback must not add to or clear this list, since that would invalidate the running loop.
    for (auto& cb : extraCallbacks)
        if (cb) cb(c);
}

bool ColorPicker::Hue(engine::Vector2 p) {
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    if (r >= 0.5f || r <= HueCircleInner) return false;
    // atan2 over a full turn gives -0.5 to 0.5; adding 1 and taking the remainder moves it to 0 up
    // to 1. Straight down is -0.25 and becomes 0.75, straight right is 0 and stays 0.
    h = std::fmod(std::atan2(p.y, p.x) * (1.0f / (2.0f * std::numbers::pi_v<float>)) + 1.0f, 1.0f);
    return true;
}

void ColorPicker::SatVal(engine::Vector2 p) {
    const float size = SVSquareSize > 0 ? SVSquareSize : 0.01f;
    // Maps -size..size to 0..1: with a size of 0.24, x = 0.12 gives 0.36 / 0.48 = 0.75, and x =
    // 0.3 is clamped to 1.
    s = std::clamp((p.x + size) / (2 * size), 0.0f, 1.0f);
    v = std::clamp((p.y + size) / (2 * size), 0.0f, 1.0f);
}

// Decides which part follows the pointer until Release. With the default sizes the parts cannot
// overlap, as the square's corners lie about 0.34 from the centre and the ring begins at 0.38. A
// press in the gap between them chooses nothing.
void ColorPicker::PressAt(engine::Vector2 p) {
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    if (r < 0.5f && r > HueCircleInner) {
        pointerDownLocation = PointerDownLocation::HueCircle;
        Hue(p);
        Apply();
    } else if (std::abs(p.x) <= SVSquareSize && std::abs(p.y) <= SVSquareSize) {
        pointerDownLocation = PointerDownLocation::SVSquare;
        SatVal(p);
        Apply();
    }
}

// Keeps to the part chosen by the press, even when the pointer leaves it: the ring then uses only
// the angle, and the square clamps to its edge. The exact centre has no angle, so the hue stays.
void ColorPicker::DragTo(engine::Vector2 p) {
    if (pointerDownLocation == PointerDownLocation::HueCircle) {
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        if (r > 0)
            h = std::fmod(std::atan2(p.y, p.x) * (1.0f / (2.0f * std::numbers::pi_v<float>)) + 1.0f, 1.0f);
        Apply();
    } else if (pointerDownLocation == PointerDownLocation::SVSquare) {
        SatVal(p);
        Apply();
    }
}

engine::Vector2 ColorPicker::SquarePoint(const engine::PointerEventData& data) const {
    auto* rect = GetSceneObject()->GetComponent<engine::RectTransform>();
    engine::Vector2 local;
    // The point {9, 9} means no position: it lies outside both ring and square, so a press there
    // selects nothing.
    if (!rect || !engine::RectTransform::ScreenPointToLocalPointInRectangle(rect, data.position, local))
        return {9, 9};
    const engine::Rect r = rect->GetRect();
    // The shorter side sets the scale for both axes, which keeps the ring round in an oblong
    // control. In a 400 by 200 rectangle, 50 units right of the centre is 50 / 200 = 0.25.
    const float side = std::min(r.width, r.height);
    if (side <= 0) return {9, 9};
    return {(local.x - r.center().x) / side, (local.y - r.center().y) / side};
}

void ColorPicker::OnPointerDown(engine::PointerEventData& data) {
    PressAt(SquarePoint(data));
}

void ColorPicker::OnDrag(engine::PointerEventData& data) {
    DragTo(SquarePoint(data));
}

void ColorPicker::OnPointerUp(engine::PointerEventData&) {
    Release();
}

// ---- ColorPreview ----

void ColorPreview::Start() {
    if (!colorPicker) return;
    if (previewGraphic) previewGraphic->SetColor(colorPicker->color());
    // The picker can hold the callback longer than this component exists, so a Ref is captured and
    // tested at each call.
    engine::Ref<ColorPreview> self = this;
    colorPicker->extraCallbacks.push_back([self](engine::Color c) {
        if (self) self->OnColorChanged(c);
    });
}

void ColorPreview::OnColorChanged(engine::Color c) {
    if (previewGraphic) previewGraphic->SetColor(c);
}

void ColorPreview::RemapReferences(const engine::CloneMap& map) {
    map.Remap(previewGraphic);
    map.Remap(colorPicker);
}

// ---- CreativeEditUI ----

void CreativeEditUI::Awake() {
    // Set without notifying, as showing the present fog state must not run FogToggleChanged and
    // claim the picker.
    if (fogToggle) fogToggle->SetIsOnWithoutNotify(engine::RenderSettings::Fog());
    engine::Ref<CreativeEditUI> self = this;
    auto connect = [self](engine::Ref<engine::Toggle>& toggle, void (CreativeEditUI::*handler)(bool)) {
        if (!toggle) return;
        toggle->OnValueChanged().AddListener([self, handler](bool on) {
            if (CreativeEditUI* ui = self.Get()) (ui->*handler)(on);
        });
    };
    connect(modeToggle, &CreativeEditUI::ModeToggleChanged);
    connect(fogToggle, &CreativeEditUI::FogToggleChanged);
    connect(bgColorToggle, &CreativeEditUI::BgColorToggleChanged);
    connect(roadColorToggle, &CreativeEditUI::RoadColorToggleChanged);
    connect(buildingsToggle, &CreativeEditUI::BuildingsToggleChanged);
    mats = CreativeMode::RoadMaterials();
    if (buildingsToggle && buildings) buildingsToggle->SetIsOn(buildings->ActiveInHierarchy());
}

void CreativeEditUI::RemapReferences(const engine::CloneMap& map) {
    for (auto& o : GameStartCanvases)
        map.Remap(o);
    map.Remap(buildings);
    map.Remap(modeToggle);
    map.Remap(fogToggle);
    map.Remap(bgColorToggle);
    map.Remap(roadColorToggle);
    map.Remap(buildingsToggle);
    map.Remap(colorPicker);
}

void CreativeEditUI::OnEnable() {
    for (auto& o : GameStartCanvases)
        if (o) o->SetActive(false);
}

void CreativeEditUI::OnDisable() {
    for (auto& o : GameStartCanvases)
        if (o) o->SetActive(true);
}

void CreativeEditUI::DetachPicker() {
    // Drops both kinds of callback, so the colour toggle pressed last is the only one the picker
    // serves. The toggles call this when switched off as well, which leaves the picker without a
    // target.
    if (!colorPicker) return;
    colorPicker->onColorChanged = nullptr;
    colorPicker->extraCallbacks.clear();
}

void CreativeEditUI::ModeToggleChanged(bool on) {
    if (CreativeMode* mode = CreativeMode::instance) {
        mode->isActive = on;
        mode->EnableCreativeMode(on);
    }
}

void CreativeEditUI::FogToggleChanged(bool on) {
    DetachPicker();
    engine::RenderSettings::SetFog(on);
    if (on && colorPicker) {
        engine::Ref<CreativeEditUI> self = this;
        colorPicker->onColorChanged = [self](engine::Color c) {
            if (self) self->OnFogColorChanged(c);
        };
    }
}

void CreativeEditUI::BgColorToggleChanged(bool on) {
    DetachPicker();
    if (on && colorPicker) {
        engine::Ref<CreativeEditUI> self = this;
        colorPicker->onColorChanged = [self](engine::Color c) {
            if (self) self->BgColorChanged(c);
        };
    }
}

void CreativeEditUI::RoadColorToggleChanged(bool on) {
    DetachPicker();
    if (on && colorPicker) {
        engine::Ref<CreativeEditUI> self = this;
        colorPicker->onColorChanged = [self](engine::Color c) {
            if (self) self->RoadColorChanged(c);
        };
    }
}

void CreativeEditUI::BuildingsToggleChanged(bool on) {
    if (buildings) buildings->SetActive(on);
}

void CreativeEditUI::OnFogColorChanged(engine::Color c) {
    engine::RenderSettings::SetFogColor(c);
}

void CreativeEditUI::BgColorChanged(engine::Color c) {
    if (engine::Camera* cam = engine::Camera::Main()) {
        // The background colour shows only when the camera clears to a solid colour, so this works
        // with the sky still on. Fog takes the same colour to let distant road blend into the
        // background.
        cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
        cam->SetBackgroundColor(c);
    }
    engine::RenderSettings::SetFogColor(c);
}

void CreativeEditUI::RoadColorChanged(engine::Color c) {
    // Paints every road material, those with _Metallic included; CreativeMode's saved colours are
    // untouched, so switching the look off still restores them.
    for (auto& m : mats)
        if (m) m->SetColor(c);
}

} // namespace StudioZorvik
