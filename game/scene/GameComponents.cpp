/*
 * Tells the global component registry which component names and field keys scene data may use, and
 * loads scenes from that data. RegisterGameComponents runs RegisterAll once per process: engine UI
 * and scene types come first, then the game's own classes, some directly and some through the
 * register functions of other modules. Engine components are added only where the registry lacks
 * them, while the game's classes in RegisterAll are added without that check and rely on the
 * single run. LoadSceneFile hands a scene name to a TemplateLoader, so registration has to be done
 * before the first scene loads.
 */
#include "game/scene/GameComponents.h"

#include "game/devtools/DevToolsComponents.h"

#include "game/leaderboard/LeaderboardComponents.h"
#include "game/meta/MetaComponents.h"

#include "game/core/AudioClick.h"
#include "game/core/AudioManager.h"
#include "game/core/DeviceQualityManager.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/LanguageParser.h"
#include "game/core/LanguageSelector.h"
#include "game/core/MusicManager.h"
#include "game/core/SceneLooks.h"
#include "game/framework/TextUpdater.h"
#include "game/meta/ThemeManager.h"
#include "game/runner/level/LevelComponents.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/FaderComponents.h"
#include "game/runner/player/HairComponents.h"
#include "game/runner/player/PlayerComponents.h"
#include "game/scene/flow/LoadingManager.h"
#include "game/scene/flow/LoadingScreen.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnzuManager.h"

#include "engine/sdk/Billboard.h"
#include "engine/sdk/VideoPlayer.h"
#include "game/services/OneSignalManager.h"
#include "game/services/PublisherStartScene.h"
#include "game/services/UIBannerManager.h"
#include "game/services/ZorvikTime.h"
#include "game/services/ZorvikWebConnection.h"
#include "game/shop/ShopComponents.h"
#include "game/story/IdleAreaController.h"
#include "game/story/StoryComponents.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/SimplePool.h"

#include <mutex>

namespace StudioZorvik {

namespace {

// Adds the UI components. When the registry already holds a name, the existing entry is kept as it
// is and none of the setters listed here are added to it, so a new key must go wherever the name
// is registered first.
void RegisterEngineUi(engine::ComponentRegistry& r) {
    if (r.Find("RectTransform") == nullptr)
        r.RegisterTransform<engine::RectTransform>("RectTransform")
            .Setter("anchorMin", &engine::RectTransform::SetAnchorMin)
            .Setter("anchorMax", &engine::RectTransform::SetAnchorMax)
            .Setter("pivot", &engine::RectTransform::SetPivot)
            .Setter("anchoredPosition", &engine::RectTransform::SetAnchoredPosition)
            .Setter("sizeDelta", &engine::RectTransform::SetSizeDelta);
    if (r.Find("Canvas") == nullptr) r.Register<engine::Canvas>("Canvas");
    if (r.Find("CanvasGroup") == nullptr)
        r.Register<engine::CanvasGroup>("CanvasGroup").Setter("alpha", &engine::CanvasGroup::SetAlpha);
    // These two tables hold the spellings scene data may use for an image's type and fill method,
    // the enum types that the Image setters below take. They sit outside the check for Image, so
    // they are entered even when Image itself was registered earlier. A new enum value needs its
    // own line here, as the lists are written by hand.
    r.Enum<engine::ImageType>({{"Simple", engine::ImageType::Simple},
                               {"Sliced", engine::ImageType::Sliced},
                               {"Tiled", engine::ImageType::Tiled},
                               {"Filled", engine::ImageType::Filled}});
    r.Enum<engine::FillMethod>({{"Horizontal", engine::FillMethod::Horizontal},
                                {"Vertical", engine::FillMethod::Vertical},
                                {"Radial90", engine::FillMethod::Radial90},
                                {"Radial180", engine::FillMethod::Radial180},
                                {"Radial360", engine::FillMethod::Radial360}});
    if (r.Find("Image") == nullptr) {
        // Most keys go straight to a setter, while the sprite has a reader of its own, because it
        // must be checked as a string first. The casts fix the exact signature wanted and present
        // the function as a member of Image; SetRaycastTarget is named through the base class
        // Graphic.
        r.Register<engine::Image>("Image")
            .Setter("fillAmount", &engine::Image::SetFillAmount)
            .Setter("color", static_cast<void (engine::Image::*)(engine::Color)>(&engine::Image::SetColor))
            .Read("sprite",
                  [](engine::Image& image, const engine::Json& j, std::string& error) {
                      // A value of another kind leaves the image's sprite untouched: the reader
                      // gives the reason in error and returns false. An explicit null is refused
                      // as well, since it is no string.
                      if (!j.is_string()) {
                          error = "expected a sprite name";
                          return false;
                      }
                      // Only the JSON kind is checked here; whether a sprite of that name exists
                      // isn't tested by this reader.
                      image.SetSprite(j.get<std::string>());
                      return true;
                  })
            .Setter("type", &engine::Image::SetType)
            .Setter("fillMethod", &engine::Image::SetFillMethod)
            .Setter("fillOrigin", &engine::Image::SetFillOrigin)
            .Setter("raycastTarget",
                    static_cast<void (engine::Image::*)(bool)>(&engine::Graphic::SetRaycastTarget));
    }
    // Plays a clip on a UI surface (the information pages).
    if (r.Find("VideoPlayer") == nullptr) r.Register<engine::VideoPlayer>("VideoPlayer");
    if (r.Find("RawImage") == nullptr)
        // A texture by name: a camera's render target (a 3D preview) or a sprite file.
        r.Register<engine::RawImage>("RawImage")
            .Setter("color",
                    static_cast<void (engine::RawImage::*)(engine::Color)>(&engine::Graphic::SetColor))
            .Read("texture",
                  [](engine::RawImage& image, const engine::Json& j, std::string& error) {
                      if (!j.is_string()) {
                          error = "expected a texture name";
                          return false;
                      }
                      image.SetTexture(j.get<std::string>());
                      return true;
                  })
            .Setter("raycastTarget",
                    static_cast<void (engine::RawImage::*)(bool)>(&engine::Graphic::SetRaycastTarget));
}

// Adds the scene components: looks, camera, light, sound, particles and the pool. As in the UI
// part, a name already in the registry keeps its existing entry, together with the keys that entry
// has.
void RegisterEngineScene(engine::ComponentRegistry& r) {
    RegisterSceneLooks(r);
    if (r.Find("Camera") == nullptr) {
        // Unlike the image enums, this table is inside the check, so it is entered only when
        // Camera is registered here.
        r.Enum<engine::CameraClearFlags>({{"Skybox", engine::CameraClearFlags::Skybox},
                                          {"SolidColor", engine::CameraClearFlags::SolidColor},
                                          {"Depth", engine::CameraClearFlags::Depth},
                                          {"Nothing", engine::CameraClearFlags::Nothing}});
        // The three target keys work together with RawImage's texture key: the name given to
        // targetTexture here is the one a RawImage has to name to show the camera's picture.
        r.Register<engine::Camera>("Camera")
            .Setter("farClipPlane", &engine::Camera::SetFarClipPlane)
            .Setter("nearClipPlane", &engine::Camera::SetNearClipPlane)
            .Setter("fieldOfView", &engine::Camera::SetFieldOfView)
            .Setter("orthographic", &engine::Camera::SetOrthographic)
            .Setter("orthographicSize", &engine::Camera::SetOrthographicSize)
            .Setter("backgroundColor", &engine::Camera::SetBackgroundColor)
            .Setter("cullingMask", &engine::Camera::SetCullingMask)
            .Setter("depth", &engine::Camera::SetDepth)
            .Setter("clearFlags", &engine::Camera::SetClearFlags)
            // A preview camera draws into a named texture that a RawImage of the screen shows.
            .Setter("targetTexture", &engine::Camera::SetTargetTextureName)
            .Setter("targetWidth", &engine::Camera::SetTargetWidth)
            .Setter("targetHeight", &engine::Camera::SetTargetHeight);
    }
    if (r.Find("Light") == nullptr) r.Register<engine::Light>("Light");
    if (r.Find("AudioSource") == nullptr)
        r.Register<engine::AudioSource>("AudioSource")
            .Setter("loop", &engine::AudioSource::SetLoop)
            .Setter("playOnAwake", &engine::AudioSource::SetPlayOnAwake)
            .Setter("volume", &engine::AudioSource::SetVolume);
    if (r.Find("ParticleSystem") == nullptr) {
        // The look of an effect: how long, how many, how big and in what colour its particles are.
        using PS = engine::ParticleSystem;
        // Makes a reader for one numeric key, so the kind check and the error text are written
        // once. The inner lambda copies name and apply because the registry keeps it after this
        // function has returned; name is a bare pointer, so pass only string literals. For
        // startSize, 2 is passed on as 2.0, while the string "2" fails with "expected a number for
        // startSize".
        auto number = [](const char* name, auto apply) {
            return [name, apply](PS& ps, const engine::Json& j, std::string& error) {
                // Whole and fractional numbers both pass, and both reach apply as double.
                if (!j.is_number()) {
                    error = std::string("expected a number for ") + name;
                    return false;
                }
                apply(ps, j.get<double>());
                return true;
            };
        };
        // The keys are flat in the data but land in two modules of the particle system:
        // rateOverTime and burst go to Emission, the others to Main. The double is narrowed to
        // float, or to int for burst, inside the small lambdas. No range is checked, so a negative
        // number is stored as given.
        r.Register<PS>("ParticleSystem")
            .Read("duration",
                  number("duration", [](PS& p, double v) { p.Main().duration = static_cast<float>(v); }))
            .Read("startLifetime",
                  number("startLifetime",
                         [](PS& p, double v) { p.Main().startLifetime = static_cast<float>(v); }))
            .Read("startSpeed",
                  number("startSpeed", [](PS& p, double v) { p.Main().startSpeed = static_cast<float>(v); }))
            .Read("startSize",
                  number("startSize", [](PS& p, double v) { p.Main().startSize = static_cast<float>(v); }))
            .Read("rateOverTime",
                  number("rateOverTime",
                         [](PS& p, double v) { p.Emission().rateOverTime = static_cast<float>(v); }))
            .Read("burst", number("burst",
                                  [](PS& p, double v) {
                                      // Replaces the whole list with a single burst, so data can't
                                      // describe several through this key. The cast drops the
                                      // fraction: 12.7 gives a count of 12.
                                      p.Emission().bursts = {engine::ParticleBurst{0, static_cast<int>(v)}};
                                  }))
            .Read("loop",
                  [](PS& p, const engine::Json& j, std::string& error) {
                      // Only true and false pass; the numbers 0 and 1 are refused.
                      if (!j.is_boolean()) {
                          error = "expected true or false";
                          return false;
                      }
                      p.Main().loop = j.get<bool>();
                      return true;
                  })
            .Read("startColor", [](PS& p, const engine::Json& j, std::string& error) {
                // Decoded into a local first, so a colour that can't be read leaves startColor as
                // it was. The codec itself supplies the error text.
                engine::Color c;
                if (!engine::FieldCodec<engine::Color>::Read(j, c, error, {})) return false;
                p.Main().startColor = engine::MinMaxGradient(c);
                return true;
            });
    }
    // The one game class with this check; it is grouped with the engine's components here rather
    // than in RegisterAll.
    if (r.Find("SimplePool") == nullptr)
        r.Register<SimplePool>("SimplePool")
            .Field("_newPoolsInitPoolSize", &SimplePool::_newPoolsInitPoolSize);
}

// Fills the registry in one pass. The quoted names are the contract with the scene data: a C++
// member can be renamed freely as long as its key stays, but changing a key means changing the
// data that uses it. The two engine functions go first, and the modules' own register functions
// are called between the direct entries.
void RegisterAll() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    RegisterEngineUi(r);
    RegisterEngineScene(r);
    Felmora::RegisterLevelComponents(r);

    r.Register<PublisherStartScene>("PublisherStartScene")
        .Field("nextScene", &PublisherStartScene::nextScene);

    r.Register<LoadingScreen>("LoadingScreen")
        .Field("BackgroundImage", &LoadingScreen::BackgroundImage)
        .Field("DefaultSplashScreen", &LoadingScreen::DefaultSplashScreen)
        .Field("EventSplashScreen", &LoadingScreen::EventSplashScreen)
        .Field("SceneNameToLoad", &LoadingScreen::SceneNameToLoad)
        .Field("ProgressImage", &LoadingScreen::ProgressImage)
        .Field("canvasGroup", &LoadingScreen::canvasGroup);
    r.Register<LoadingImage>("LoadingImage").Field("speed", &LoadingImage::speed);
    r.Register<LanguageParser>("LanguageParser");
    r.Register<LanguageInitializer>("LanguageInitializer")
        .Field("chinaBuild", &LanguageInitializer::chinaBuild)
        .Field("chineseRecordPath", &LanguageInitializer::chineseRecordPath);
    {
        // The table is built from EnumNames instead of being written out, so a caption added there
        // is accepted in scene data without a change here.
        std::vector<std::pair<std::string, Felmora::TextName>> names;
        for (Felmora::TextName value : ::EnumNames::Values<Felmora::TextName>())
            names.emplace_back(::EnumNames::ToString(value), value);
        r.Enum<Felmora::TextName>(std::move(names));
    }
    // The text binder: a text or 3D text that shows one caption of the active language.
    r.Register<Felmora::TextUpdater>("TextUpdater")
        .Field("textName", &Felmora::TextUpdater::textName)
        .Field("textKey", &Felmora::TextUpdater::textKey)
        .Field("texts", &Felmora::TextUpdater::texts)
        .Field("textMeshes", &Felmora::TextUpdater::textMeshes);
    r.Register<LanguageSelector>("LanguageSelector");
    {
        // Built in the same way as the caption names; AudioClick's audioType below is a field of
        // this enum.
        std::vector<std::pair<std::string, Felmora::AudioType>> sounds;
        for (Felmora::AudioType value : ::EnumNames::Values<Felmora::AudioType>())
            sounds.emplace_back(::EnumNames::ToString(value), value);
        r.Enum<Felmora::AudioType>(std::move(sounds));
    }
    r.Register<AudioClick>("AudioClick").Field("audioType", &AudioClick::audioType);
    r.Register<LoadingManager>("LoadingManager")
        .Field("_musicManager", &LoadingManager::_musicManager)
        .Field("_themeManager", &LoadingManager::_themeManager)
        .Field("_uiManager", &LoadingManager::_uiManager)
        .Field("_webConnection", &LoadingManager::_webConnection)
        .Field("_idleAreaController", &LoadingManager::_idleAreaController)
        .Field("_gameManager", &LoadingManager::_gameManager);
    r.Register<MusicManager>("MusicManager")
        .Field("_defaultAudioClip", &MusicManager::_defaultAudioClip)
        .Field("_christmasAudioClip", &MusicManager::_christmasAudioClip)
        .Field("_backgroundAudioSource", &MusicManager::_backgroundAudioSource)
        .Field("soundTable", &MusicManager::soundTable);
    r.Register<Felmora::AudioManager>("AudioManager")
        .Field("hairCollectSounds", &Felmora::AudioManager::hairCollectSounds)
        .Field("hairCollectAudioSource", &Felmora::AudioManager::hairCollectAudioSource)
        .Field("soundTable", &Felmora::AudioManager::soundTable);
    r.Register<ThemeManager>("ThemeManager")
        .Field("_defaultFogColor", &ThemeManager::_defaultFogColor)
        .Field("_defaultAmbientColor", &ThemeManager::_defaultAmbientColor)
        .Field("_themeListFile", &ThemeManager::_themeListFile);
    // The themes rewrite the shared materials the scene files name by colour.
    ThemeManager::ResolveMaterial = [](const std::string& name) {
        std::string error;
        return ColourMaterial(name, error);
    };
    RegisterUiComponents(r);
    // The base field lists are passed in as arguments, so the leaderboard module gets them from
    // its caller.
    RegisterLeaderboardComponents(r, PanelBaseFields(), ControllerBaseFields());
    RegisterMetaComponents(r);
    r.Register<ZorvikWebConnection>("ZorvikWebConnection");
    // The services that start at their own creation: ads, push, social, banner, server time, billboards.
    r.Register<AdvertisementManager>("AdvertisementManager");
    r.Register<OneSignalManager>("OneSignalManager");
    r.Register<FacebookManager>("FacebookManager");
    r.Register<UIBannerManager>("UIBannerManager");
    r.Register<ZorvikTime>("ZorvikTime");
    r.Register<AnzuManager>("AnzuManager")
        .Asset("AnzuParentIOS", &AnzuManager::AnzuParentIOS)
        .Asset("AnzuParentVQM", &AnzuManager::AnzuParentVQM);
    r.Register<AnzuBilboardsHolder>("AnzuBilboardsHolder")
        .Field("Bilboards", &AnzuBilboardsHolder::Bilboards);
    // Engine types again, hence the check that the entries around them do without.
    if (r.Find("BillboardRoot") == nullptr) r.Register<engine::BillboardRoot>("BillboardRoot");
    if (r.Find("BillboardCreative") == nullptr) r.Register<engine::BillboardCreative>("BillboardCreative");
    if (r.Find("BillboardStatistics") == nullptr)
        r.Register<engine::BillboardStatistics>("BillboardStatistics");
    r.Register<GameManager>("GameManager")
        .Field("_mainLight", &GameManager::_mainLight)
        .Field("_shopLight", &GameManager::_shopLight)
        .Field("_runCamera", &GameManager::_runCamera)
        .Field("QZLevelManager", &GameManager::QZLevelManager)
        .Field("debugActive", &GameManager::debugActive)
        .Field("_audioPool", &GameManager::_audioPool)
        .Asset("_audioSourcePrefab", &GameManager::_audioSourcePrefab)
        .Field("_audioPoolSize", &GameManager::_audioPoolSize)
        .Field("soundTable", &GameManager::soundTable);
    // The key "Builds" fills the member BuildsHolder. It is a field key and separate from the
    // component name "Builds" registered just below, so the two can be changed independently.
    r.Register<DeviceQualityManager>("DeviceQualityManager")
        .Field("FPSProfiler", &DeviceQualityManager::FPSProfiler)
        .Field("Builds", &DeviceQualityManager::BuildsHolder)
        .Field("MainLight", &DeviceQualityManager::MainLight)
        .Field("MainCamera", &DeviceQualityManager::MainCamera);
    r.Register<Builds>("Builds");
    RegisterHairComponents(r);
    RegisterPlayerComponents(r);
    RegisterFaderComponents(r);
    RegisterShopComponents(r);
    // Registered without any build switch here, so scene data can name these components in each
    // build that contains this code.
    RegisterDevToolsComponents(r);
    RegisterStoryComponents(r);
}

} // namespace

void RegisterGameComponents() {
    // Start calls this for each run, but the registry is global and outlives the engines, so one
    // pass serves them all. Callers on other threads wait until that pass is finished, and if it
    // throws, the flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, RegisterAll);
}

void AddTemplateLibrary() {
    // Works on the current engine and does nothing without one, which is why Start calls it only
    // after creating its engine.
    if (engine::Engine* eng = engine::Engine::Current()) eng->System<engine::TemplateLibrary>();
}

bool LoadSceneFile(const std::string& name) {
    engine::TemplateLoader loader;
    // "Main" is loaded as "Scenes/Main". Success means at least one object was made; an empty
    // result is logged and reported as false, with no exception and no retry.
    if (!loader.LoadIntoScene("Scenes/" + name).empty()) return true;
    engine::Log::Errorf("boot: the scene \"{}\" has no objects", name);
    return false;
}

} // namespace StudioZorvik
