/*
 * Ties the component classes of the camera, the faders and the shader list to the string names the
 * data format uses for them and their fields. Most fields are bound straight to members, while the
 * shader and road material entries pass through setters and a reader that turn strings into engine
 * objects. The two fader types share one template, so they accept the same four fields.
 * RegisterFaderComponents has to run before data that names these components is loaded.
 */
#include "game/runner/player/FaderComponents.h"

#include "game/core/SceneLooks.h"
#include "game/runner/player/CameraFader.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/CreativeCamera.h"
#include "game/runner/player/FaderReset.h"
#include "game/runner/player/GiyotinFader.h"
#include "game/runner/player/ObjectFader.h"
#include "game/runner/player/ShaderManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace StudioZorvik {

namespace {

// The fader fields come from a base class (GiyotinFader derives from FaderBase), so &F::isStart
// has the base's pointer-to-member type. The casts turn it into a member pointer of F, the type
// being registered.
template <class F> void RegisterFader(engine::ComponentRegistry& r, const char* name) {
    // The per-renderer material lists hold renderers and materials, which are set in code.
    r.Register<F>(name)
        .Field("isStart", static_cast<bool F::*>(&F::isStart))
        .Field("applyMultipleMaterial", static_cast<bool F::*>(&F::applyMultipleMaterial))
        .Field("fadeOffset", static_cast<float F::*>(&F::fadeOffset))
        .Field("isRoad", static_cast<bool F::*>(&F::isRoad));
}

} // namespace

void RegisterFaderComponents(engine::ComponentRegistry& r) {
    r.Register<CameraFader>("CameraFader")
        .Field("roadlayermask1", &CameraFader::roadlayermask1)
        .Field("roadlayermask2", &CameraFader::roadlayermask2);
    RegisterFader<ObjectFader>(r, "ObjectFader");
    RegisterFader<GiyotinFader>(r, "GiyotinFader");
    // FaderReset holds no data, so its name alone is enough to create it.
    r.Register<FaderReset>("FaderReset");
    r.Register<CreativeCamera>("CreativeCamera")
        .Field("_debugPanelGO", &CreativeCamera::_debugPanelGO)
        .Field("_cameraMovement", &CreativeCamera::_cameraMovement)
        .Field("positon", &CreativeCamera::positon)
        .Field("rotation", &CreativeCamera::rotation)
        .Field("slider", &CreativeCamera::slider)
        .Field("moveUpButton", &CreativeCamera::moveUpButton)
        .Field("moveDownButton", &CreativeCamera::moveDownButton)
        .Field("moveRightButton", &CreativeCamera::moveRightButton)
        .Field("moveLeftButton", &CreativeCamera::moveLeftButton)
        .Field("moveForwardButton", &CreativeCamera::moveForwardButton)
        .Field("moveBackwardButton", &CreativeCamera::moveBackwardButton)
        .Field("rotateUpButton", &CreativeCamera::rotateUpButton)
        .Field("rotateDownButton", &CreativeCamera::rotateDownButton)
        .Field("rotateRightButton", &CreativeCamera::rotateRightButton)
        .Field("rotateLeftButton", &CreativeCamera::rotateLeftButton)
        .Field("onOffButton", &CreativeCamera::onOffButton);
    // Shaders are given by name.
    r.Register<ShaderManager>("ShaderManager")
        .Setter("mkUnlitShader", &ShaderManager::SetMkUnlitShader)
        .Setter("mkUnlitShaderWithShadow", &ShaderManager::SetMkUnlitShaderWithShadow)
        // The road's shared materials, given by their colours (the same materials the road pieces use).
        .Read("roadMaterials", [](ShaderManager& shaders, const engine::Json& j, std::string& error) {
            if (!j.is_array()) {
                error = "expected a list of colours, got " + engine::DescribeJson(j);
                return false;
            }
            // Materials are gathered in a local list and moved into the component after the last
            // entry has passed. A bad third colour therefore leaves roadMaterials as it was
            // instead of half filled.
            std::vector<std::shared_ptr<engine::Material>> materials;
            for (const engine::Json& c : j) {
                if (!c.is_string()) {
                    error = "expected a colour such as \"#FF8800\", got " + engine::DescribeJson(c);
                    return false;
                }
                // ColourMaterial receives the reader's own error string, so a null result is
                // passed on without adding a message here.
                auto material = ColourMaterial(c.get<std::string>(), error);
                if (!material) return false;
                materials.push_back(std::move(material));
            }
            // An empty list is accepted and clears roadMaterials.
            shaders.roadMaterials = std::move(materials);
            return true;
        });
}

} // namespace StudioZorvik
