/*
 * Holds the game's central state and connects its managers. Awake grants the default items,
 * prepares the sound pool and runs the first builds; Initialize then receives the scene's managers
 * and subscribes to events, which Unsubscribe undoes. Status changes go through ActiveStatus,
 * which stores the status and raises the matching events. Data tables are loaded at the first
 * request and kept, and the level moves are handed on to the hooks in GameFlowLinks, which must be
 * filled before they are called.
 */
#include "game/core/GameManager.h"

#include "game/core/DeviceQualityManager.h"
#include "game/core/GameFlowLinks.h"
#include "game/core/MaterialManager.h"
#include "game/core/MusicManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/SoundTable.h"
#include "game/core/SpriteManager.h"
#include "game/core/StoryEvents.h"
#include "game/core/UIEvents.h"
#include "game/core/records/ShopTypes.h"
#include "game/framework/FelUtil.h"
#include "game/framework/SimplePool.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Resources.h"
#include "engine/routine/DelayedCall.h"
#include "engine/store/PlayerPrefs.h"

#include <stdexcept>

namespace StudioZorvik {

namespace {
const std::string kPlayer30 = "Player30";

/// A data table read from its resource once; an empty table when the resource is missing or bad.
template <class Table> Table* LoadTable(std::shared_ptr<Table>& slot, const std::string& resource) {
    if (!slot) {
        // The slot is filled before the read, so a failed read is not tried again and callers get
        // an empty table instead of null.
        slot = std::make_shared<Table>();
        if (auto text = engine::Resources::LoadText(resource))
            slot->FromJson(*text, resource);
        else
            engine::Log::Errorf("{}: cannot be read; the table is empty", resource);
    }
    return slot.get();
}
} // namespace

GameManager::GameManager() : characterData_(std::make_shared<CharacterDataManager>()) {}

// The copy gets its own character data, so changing a record in one manager leaves the other's
// alone. The scene references still point to the same objects. Loaded tables, the level funnel and
// the subscription handlers are not carried over; the copy makes or receives its own.
GameManager::GameManager(const GameManager& other)
    : ::Singleton<GameManager>(other), _mainLight(other._mainLight), _shopLight(other._shopLight),
      _runCamera(other._runCamera), QZLevelManager(other.QZLevelManager), debugActive(other.debugActive),
      _audioPool(other._audioPool), _audioSourcePrefab(other._audioSourcePrefab),
      _audioPoolSize(other._audioPoolSize), soundTable(other.soundTable),
      characterData_(std::make_shared<CharacterDataManager>(*other.characterData_)) {}

GameManager::~GameManager() {
    // Often runs after OnDestroy has already unsubscribed; the subscribed_ flag makes the second
    // call do nothing.
    Unsubscribe();
}

void GameManager::OnDestroy() {
    Unsubscribe();
}

void GameManager::Awake() {
    // A second game manager waking up ends both, with the duplicate line, instead of taking over.
    if (instance() != this && Adopt(this) == nullptr) return;
    AppClosedLocation = AppClosedLocation::tap_to_start;

    // Default items of a fresh install.
    const std::string player = EnumNames::ToString(ShopType::Player);
    // The key test keeps an existing player's choice. The empty accessory below has no such test
    // and is granted at every wake.
    if (!engine::PlayerPrefs::HasKey(player)) ShopPrefManager::SetBuy(ShopPrefManager::DEFAULT_PLAYER);
    if (!engine::PlayerPrefs::HasKey(EnumNames::ToString(ShopType::HairStyle)))
        ShopPrefManager::SetBuy(ShopPrefManager::DEFAULT_HAIRSTYLE);
    ShopPrefManager::SetBuy(ShopPrefManager::NULL_ACCESSORY);
    if (RemoteValues::NewShopActive()) ShopPrefManager::SetBuy(ShopPrefManager::NULL_HEAD_ACCESSORY);

    // The withdrawn skin.
    if (ShopPrefManager::GetIsBuy(kPlayer30)) {
        // A player wearing the item is moved to the default one before ownership is cleared, so
        // the active item is never one that is no longer owned.
        if (ShopPrefManager::GetActiveItem(ShopType::Player) == kPlayer30)
            ShopPrefManager::SetActiveItem(ShopType::Player, ShopPrefManager::DEFAULT_PLAYER);
        engine::PlayerPrefs::SetInt(kPlayer30, 0);
    }

    if (GameFlowLinks::RepairSavedStory) GameFlowLinks::RepairSavedStory();

    if (_audioPool) {
        // A pool set up in the scene keeps its own entries. Only an empty one gets the
        // sound-source prefab, and this must happen before Initialize, which works on the entries
        // present.
        if (_audioPool->_pools.empty() && _audioSourcePrefab)
            _audioPool->_pools.push_back({_audioSourcePrefab, _audioPoolSize, {}});
        _audioPool->Initialize();
    } else {
        engine::Log::Warning("GameManager: no sound-source pool; sounds will not play");
    }

    // Each step runs even when one before it fails: the event logs the error and goes on.
    ZorvikAction<> chain = ZorvikAction<>::Create();
    chain += ZorvikHandler<>(
        [this] {
            // The throw ends just this step: the hook is not called, and the error is logged under
            // the step's name.
            if (QZLevelManager == nullptr) throw std::runtime_error("no level builder in the scene");
            GameFlowLinks::InitializeLevelBuilder(*this);
        },
        "QZLevelManager.Initialize");
    // Added after the builder's step because handlers run in the order they were added, and the
    // level builder is to be initialised before the funnel.
    chain +=
        ZorvikHandler<>([this] { GameFlowLinks::InitializeLevelFunnel(*this); }, "LevelManager.Initialize");
    chain += ZorvikHandler<>([this] { characterData_->Initialize(); }, "CharacterDataManager.Initialize");
    chain.Invoke();

    // Assigned directly, not through ActiveStatus, so waking up raises no status event.
    activeStatus = GameStatus::MainPanel;
    ClickedButton = ADType::None;

    if (GameFlowLinks::Launched) GameFlowLinks::Launched();
}

Felmora::Managers::LevelManager* GameManager::LevelManager() const {
    // Made at the first request, even from a const caller. Without the hook the result is null,
    // and a later call tries again.
    if (!levelFunnel_ && GameFlowLinks::MakeLevelFunnel) levelFunnel_ = GameFlowLinks::MakeLevelFunnel();
    return levelFunnel_.get();
}

void GameManager::Initialize(MusicManager* musicManager, ThemeManager* themeManager,
                             IdleStory::IdleAreaController* idleAreaController) {
    // Removes the earlier subscriptions while _musicManager still holds the old pointer. Without
    // this a second Initialize would register handlers twice and lose the old music manager's one.
    Unsubscribe();
    _musicManager = musicManager;
    ThemeManagerRef = themeManager;
    IdleAreaControllerRef = idleAreaController;
    initialized_ = true;

    if (_musicManager) SetMusicForAds += ZORVIK_METHOD(_musicManager, &MusicManager::SetMusicForAds);
    // With low quality already set, the light swap is not connected, so closing the shop does not
    // switch _mainLight on.
    if (!DeviceQualityManager::IsLowQuality && UIEvents::bus) {
        // Both handlers are kept in members because Unsubscribe has to pass the same ones to the
        // bus for removal.
        shopOpened_ = ZorvikHandler<>([this] { SetLights(false, true); }, "OnShopOpened");
        shopClosed_ = ZorvikHandler<>([this] { SetLights(true, false); }, "OnShopClosed");
        UIEvents::bus->OnShopOpened += shopOpened_;
        UIEvents::bus->OnShopClosed += shopClosed_;
        // Remembers which bus received the handlers, so that they are removed only if that same
        // bus is still the current one.
        shopLightsOn_ = UIEvents::bus;
    }
    StoryEvents::OnGameCameraActivate += ZORVIK_METHOD(this, &GameManager::OnGameCameraActivate);
    // The returned function is the only means of ending this listening, so it is kept until
    // Unsubscribe.
    if (GameFlowLinks::Listen) stopListening_ = GameFlowLinks::Listen(*this);
    subscribed_ = true;
}

void GameManager::Unsubscribe() {
    if (!subscribed_) return;
    if (_musicManager) SetMusicForAds -= ZORVIK_METHOD(_musicManager, &MusicManager::SetMusicForAds);
    if (shopLightsOn_ && UIEvents::bus == shopLightsOn_) {
        UIEvents::bus->OnShopOpened -= shopOpened_;
        UIEvents::bus->OnShopClosed -= shopClosed_;
    }
    StoryEvents::OnGameCameraActivate -= ZORVIK_METHOD(this, &GameManager::OnGameCameraActivate);
    // The member is emptied before the function runs, so it cannot be called a second time, even
    // if it leads back here.
    if (stopListening_) std::exchange(stopListening_, {})();
    subscribed_ = false;
}

void GameManager::OnGameCameraActivate(bool active) {
    if (_runCamera) _runCamera->SetActive(active);
}

void GameManager::Init() {
    characterData_->Initialize();
    ClickedButton = ADType::None;
}

void GameManager::ActiveStatus(GameStatus status) {
    // Stored before the events go out, so a listener that reads activeStatus sees the new value.
    activeStatus = status;
    GameStatusChanged(status);
}

void GameManager::GameStatusChanged(GameStatus status) {
    auto raise = [](ZorvikAction<>& event) {
        if (event.Count() > 0) event.Invoke();
    };
    switch (status) {
    case GameStatus::MainPanel:
        raise(OnGameStatusMainPanel);
        break;
    case GameStatus::InGame:
        raise(OnGameStatusInGame);
        break;
    case GameStatus::Shop:
        raise(OnGameStatusShop);
        break;
    case GameStatus::Finish:
        // Set ahead of the event so that finish listeners already find it true. Moving on to
        // another status does not clear it here.
        gameFinish = true;
        raise(OnGameStatusFinish);
        break;
    case GameStatus::SettingPanel:
        raise(OnGameStatusSettingPanel);
        break;
    case GameStatus::ShowroomPanel:
        raise(OnGameStatusShowroomPanel);
        break;
    case GameStatus::IdleArea:
        raise(OnGameStatusIdleArea);
        break;
    default:
        break;
    }
    // Comes after the status's own event and also covers statuses that have none, so a general
    // listener hears every change passed in, including a repeat of the current status.
    raise(OnGameStatusChanged);
}

int GameManager::GameBattlePassPoint() const {
    return engine::PlayerPrefs::GetInt("GameBattlePassPoint", 0);
}

void GameManager::GameBattlePassPoint(int value) {
    engine::PlayerPrefs::SetInt("GameBattlePassPoint", value);
}

void GameManager::SetAppClosedLocation(StudioZorvik::AppClosedLocation location) {
    // Keeps one step of history. Going from A to B to C leaves B as the previous location;
    // stepping back gives B, and stepping back again still gives B.
    PreviousLocation = AppClosedLocation;
    AppClosedLocation = location;
}

void GameManager::SetPreviousAppClosedLocation() {
    AppClosedLocation = PreviousLocation;
}

engine::AudioSource* GameManager::GetAudioSource() {
    // Callers must expect null, both here and when the pooled object has no audio source. A source
    // obtained here goes back through ReturnAudioSource.
    if (_audioPool == nullptr || _audioSourcePrefab == nullptr) return nullptr;
    engine::SceneObject* object = _audioPool->GetObject(_audioSourcePrefab);
    return object ? object->GetComponent<engine::AudioSource>() : nullptr;
}

void GameManager::ReturnAudioSource(engine::AudioSource* audioSource, float delay) {
    if (audioSource == nullptr || _audioPool == nullptr) return;
    engine::Ref<engine::SceneObject> object(audioSource->GetSceneObject());
    // Zero and negative delays return the object at once, within this call.
    if (delay <= 0.0f) {
        _audioPool->ReturnObject(object.Get());
        return;
    }
    // The delayed call holds checked references, not raw pointers, because the pool or the object
    // may be destroyed before the delay ends; then nothing is returned.
    engine::Ref<SimplePool> pool(_audioPool);
    engine::DelayedCall::Run(delay, [pool, object] {
        if (pool && object) pool->ReturnObject(object.Get());
    });
}

Felmora::Scriptables::AudioManager* GameManager::AudioManager() {
    // The value of soundTable counts only until the table is loaded; changing it later has no
    // effect on the table in use.
    if (!audioManager_) audioManager_ = Felmora::Scriptables::AudioManager::Load(soundTable);
    return audioManager_.get();
}

Felmora::MaterialManager* GameManager::MaterialManager() {
    // The same applies to the resource names of this and the next three tables: each is read at
    // the first request.
    return LoadTable(materialManager_, materialTable);
}

Felmora::PrefabManager* GameManager::PrefabManager() {
    return LoadTable(prefabManager_, prefabTable);
}

Felmora::SpriteManager* GameManager::SpriteManager() {
    return LoadTable(spriteManager_, spriteTable);
}

Felmora::ParticleManager* GameManager::ParticleManager() {
    return LoadTable(particleManager_, particleTable);
}

Felmora::SystemControlManager* GameManager::SystemControlManager() {
    // This manager and the colour manager are built with their defaults and read no resource.
    if (!systemControlManager_) systemControlManager_ = std::make_shared<Felmora::SystemControlManager>();
    return systemControlManager_.get();
}

Felmora::ColorManager* GameManager::ColorManager() {
    if (!colorManager_) colorManager_ = std::make_shared<Felmora::ColorManager>();
    return colorManager_.get();
}

void GameManager::SetLights(bool mainLightOn, bool shopLightOn) {
    // Either light may be missing from the scene; the other is still switched.
    if (_mainLight) _mainLight->SetActive(mainLightOn);
    if (_shopLight) _shopLight->SetActive(shopLightOn);
}

// ---- level flow ------------------------------------------------------------------------------
// The moves that build levels or open the story area are the flow's (GameFlowLinks).

void GameManager::NextLevel(bool incrementLevel) {
    // The hook is not tested here or in the similar moves below: calling an empty std::function
    // throws std::bad_function_call.
    GameFlowLinks::NextLevel(*this, incrementLevel);
}

void GameManager::RestartLevel() {
    GameFlowLinks::RestartLevel(*this);
}

void GameManager::PreviousLevel() {
    // The stored level is lowered before the main scene is loaded again, so code starting in that
    // scene reads the new number.
    PrefManager::DecrementLevel();
    engine::SceneManager::LoadScene(Felmora::FelUtil::MAIN_SCENE);
}

void GameManager::IncrementLevel() {
    // Changes stored progress only and loads nothing. The level and the purchase array index
    // advance together, so a caller should not raise either one separately for the same step.
    PrefManager::IncrementLevel();
    PrefManager::IncrementStartLongerPurchaseArrayIndex();
}

void GameManager::BonusLevelStart(int levelId) {
    GameFlowLinks::BonusLevelStart(*this, levelId);
}

void GameManager::StartIdleArea(UI::OpenType openingSource) {
    // The opening source is passed on unchanged; activeStatus is not set here, so any change to it
    // has to come through the hook.
    GameFlowLinks::StartIdleArea(*this, openingSource);
}

void GameManager::FinishIdleArea() {
    GameFlowLinks::FinishIdleArea(*this);
}

} // namespace StudioZorvik
