#include "game/runner/player/FaderComponents.h"

#include "game/framework/EnumNames.h"
#include "game/runner/player/CameraFader.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/CreativeCamera.h"
#include "game/runner/player/FaderReset.h"
#include "game/runner/player/GiyotinFader.h"
#include "game/runner/player/HotHairStyleType.h"
#include "game/runner/player/ObjectFader.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/ShaderManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <string>
#include <utility>
#include <vector>

namespace StudioZorvik {

namespace {

/// The names of one of the game's enumerations, as data files write them.
template <class E> void EnumFromTable(engine::ComponentRegistry& r) {
    std::vector<std::pair<std::string, E>> names;
    for (const auto& e : ::EnumNames::Table<E>())
        names.emplace_back(std::string(e.name), e.value);
    r.Enum<E>(std::move(names));
}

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
    EnumFromTable<CameraOffsetMode>(r);
    EnumFromTable<HotHairStyleType>(r);
    engine::StructFields<CameraMode>::Bind()
        .Field("offset", &CameraMode::offset)
        .Field("rotation", &CameraMode::rotation);
    engine::StructFields<HapticPatternRef>::Bind().Field("name", &HapticPatternRef::name);

    r.Register<CameraMovement>("CameraMovement")
        .Field("finishFollowTransform", &CameraMovement::finishFollowTransform)
        .Field("finishLookAtPoint", &CameraMovement::finishLookAtPoint)
        .Field("offsetMode", &CameraMovement::offsetMode)
        .Field("offsetModes", &CameraMovement::offsetModes)
        .Field("firstLocalPos", &CameraMovement::firstLocalPos)
        .Field("offsetLerpTime", &CameraMovement::offsetLerpTime);
    r.Register<CameraFader>("CameraFader")
        .Field("roadlayermask1", &CameraFader::roadlayermask1)
        .Field("roadlayermask2", &CameraFader::roadlayermask2);
    RegisterFader<ObjectFader>(r, "ObjectFader");
    RegisterFader<GiyotinFader>(r, "GiyotinFader");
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
    // The spring parameter sets are assets of the hair and are given in code.
    r.Register<ObjectManager>("ObjectManager")
        .Field("OrthoCamera", &ObjectManager::OrthoCamera)
        .Field("UICamera", &ObjectManager::UICamera)
        .Field("instantiableHairStyle", &ObjectManager::instantiableHairStyle)
        .Field("gameEndConfetti", &ObjectManager::gameEndConfetti)
        .Field("cutHairHapticPattern", &ObjectManager::cutHairHapticPattern)
        .Field("finishPoint", &ObjectManager::finishPoint)
        .Field("finishCharacterPoint", &ObjectManager::finishCharacterPoint)
        .Field("highScoreCanvas", &ObjectManager::highScoreCanvas)
        .Field("HighScoreBG", &ObjectManager::HighScoreBG);
    // Shaders are given by name.
    r.Register<ShaderManager>("ShaderManager")
        .Setter("mkUnlitShader", &ShaderManager::SetMkUnlitShader)
        .Setter("mkUnlitShaderWithShadow", &ShaderManager::SetMkUnlitShaderWithShadow);
}

} // namespace StudioZorvik
