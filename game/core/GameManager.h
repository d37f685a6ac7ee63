#pragma once
// The game state of the game scene: the current GameStatus and its events, the current run's flags
// and values, the level builder and funnel, the data tables, and the level flow (next, restart,
// bonus levels, the idle story area). Reached everywhere through GameManager::instance(). The moves of
// the level flow that reach the rooms above core are made by the flow (game/scene/flow/GameFlow)
// through GameFlowLinks.
//
// Assigning ActiveStatus raises the status's own event (GameEndPanel and ChestPanel have none; Finish
// first sets gameFinish), then OnGameStatusChanged, also when the status does not change.

#include "game/core/CharacterDataManager.h"
#include "game/core/records/AnalyticsEnums.h"
#include "game/core/records/OpenType.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/GameStatus.h"
#include "game/framework/Singleton.h"
#include "game/framework/ZorvikAction.h"
#include "game/framework/ZorvikConstants.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Felmora {
class LevelManager;
namespace Managers {
class LevelManager;
}
} // namespace Felmora

namespace Felmora::Scriptables {
class AudioManager;
}
namespace Felmora {
class MaterialManager;
class PrefabManager;
class SpriteManager;
class ParticleManager;
class SystemControlManager;
class ColorManager;
} // namespace Felmora

namespace engine {
class AudioSource;
}

namespace StudioZorvik {

class SimplePool;
class MusicManager;
class ThemeManager;
class UIEvents;
namespace IdleStory {
class IdleAreaController;
}

class GameManager : public ::Singleton<GameManager> {
public:
    // Status events: one per status, then the general one.
    static inline ZorvikAction<> OnGameStatusChanged;
    static inline ZorvikAction<> OnGameStatusMainPanel;
    static inline ZorvikAction<> OnGameStatusInGame;
    static inline ZorvikAction<> OnGameStatusShop;
    static inline ZorvikAction<> OnGameStatusFinish;
    static inline ZorvikAction<> OnGameStatusSettingPanel;
    static inline ZorvikAction<> OnGameStatusShowroomPanel;
    static inline ZorvikAction<> OnGameStatusIdleArea;
    /// The run's result is known (true: won).
    static inline ZorvikAction<bool> OnGameResultDetermined;
    static inline ZorvikAction<> OnNextLevelLoaded;
    /// The music's pause and resume around ads listen here.
    static inline ZorvikAction<bool> SetMusicForAds;
    /// A built level is fully set up.
    static inline ZorvikAction<> OnLevelInitialized;

    // Scene references.
    engine::SceneObject* _mainLight = nullptr;
    engine::SceneObject* _shopLight = nullptr;
    /// The run camera's object, switched off while the idle area shows its own camera.
    engine::SceneObject* _runCamera = nullptr;
    Felmora::LevelManager* QZLevelManager = nullptr;
    bool debugActive = false;
    /// The pool of sound sources and the template of one.
    SimplePool* _audioPool = nullptr;
    engine::SceneObject* _audioSourcePrefab = nullptr;
    int _audioPoolSize = 5;
    /// The data tables' resources.
    std::string soundTable = "Tables/Sounds";
    std::string materialTable = "Tables/Materials";
    std::string prefabTable = "Tables/Prefabs";
    std::string spriteTable = "Tables/Sprites";
    std::string particleTable = "Tables/Particles";

    // Run state.
    bool gameFinish = false;
    bool gameEnd = false;
    bool gameStarted = false;
    bool sendCompleteEvent = true;
    /// The shop item picked up on the lane in this run; cleared by every level build.
    std::optional<ShopItemData> TakedOnLaneItem;
    int GameHairLength = 0;
    int OriginalGameHairLength = 0;
    bool IsDirectSalesBonusLevel = false;
    bool IsBonusLevel = false;
    ADType ClickedButton = ADType::None;
    StudioZorvik::AppClosedLocation AppClosedLocation = StudioZorvik::AppClosedLocation::tap_to_start;
    StudioZorvik::AppClosedLocation PreviousLocation = StudioZorvik::AppClosedLocation::tap_to_start;

    GameManager();
    ~GameManager() override;
    GameManager(const GameManager& other);

    /// The creation step: default items, the first level, the MainPanel status.
    void Awake() override;
    /// A destroyed game manager hears no more events.
    void OnDestroy() override;
    /// Wires the game manager to music, shop lighting, bonus levels, dialogs and the idle area.
    void Initialize(MusicManager* musicManager, ThemeManager* themeManager,
                    IdleStory::IdleAreaController* idleAreaController);
    /// Runs the character data's Initialize again and resets ClickedButton (after a re-dress).
    void Init();

    GameStatus ActiveStatus() const { return activeStatus; }
    void ActiveStatus(GameStatus status);
    /// Raises the status's events without storing it.
    void GameStatusChanged(GameStatus status);

    int GameWinMoney() const { return gameWinMoney; }
    void GameWinMoney(int value) { gameWinMoney = value; }
    int GameBattlePassPoint() const;
    void GameBattlePassPoint(int value);

    void SetAppClosedLocation(StudioZorvik::AppClosedLocation location);
    void SetPreviousAppClosedLocation();
    void SetLights(bool mainLightOn, bool shopLightOn);

    /// An inactive sound source from the pool; the caller activates and plays it.
    engine::AudioSource* GetAudioSource();
    /// Gives the source's object back to the pool, at once (delay 0 or less) or after the delay.
    void ReturnAudioSource(engine::AudioSource* audioSource, float delay = 0.0f);
    // The data tables, each read from its resource on first use.
    Felmora::Scriptables::AudioManager* AudioManager();
    Felmora::MaterialManager* MaterialManager();
    Felmora::PrefabManager* PrefabManager();
    Felmora::SpriteManager* SpriteManager();
    Felmora::ParticleManager* ParticleManager();
    Felmora::SystemControlManager* SystemControlManager();
    Felmora::ColorManager* ColorManager();

    // Level flow.
    void NextLevel(bool incrementLevel);
    void RestartLevel();
    void PreviousLevel();
    void IncrementLevel();
    void BonusLevelStart(int levelId);
    void StartIdleArea(UI::OpenType openingSource);
    void FinishIdleArea();
    /// Stores the status without raising its events (the level flow's moves that build a level).
    void StoreStatus(GameStatus status) { activeStatus = status; }
    void SetIdleAreaCameFrom(std::string openingSource) { _idleAreaCameFrom = std::move(openingSource); }

    /// The level funnel; made by the flow on first use, none before the flow is installed.
    Felmora::Managers::LevelManager* LevelManager() const;
    CharacterDataManager* GetCharacterDataManager() const { return characterData_.get(); }
    MusicManager* GetMusicManager() const { return _musicManager; }
    ThemeManager* GetThemeManager() const { return ThemeManagerRef; }
    IdleStory::IdleAreaController* GetIdleAreaController() const { return IdleAreaControllerRef; }
    const std::string& IdleAreaCameFrom() const { return _idleAreaCameFrom; }
    bool IsInitialized() const { return initialized_; }

private:
    void OnGameCameraActivate(bool active);
    void Unsubscribe();

    bool subscribed_ = false;
    /// Stops the flow's hearing of the features' events for this game manager.
    std::function<void()> stopListening_;
    UIEvents* shopLightsOn_ = nullptr;
    ZorvikHandler<> shopOpened_;
    ZorvikHandler<> shopClosed_;

    int gameWinMoney = 0;
    GameStatus activeStatus = GameStatus::MainPanel;
    std::string _idleAreaCameFrom;
    MusicManager* _musicManager = nullptr;
    ThemeManager* ThemeManagerRef = nullptr;
    IdleStory::IdleAreaController* IdleAreaControllerRef = nullptr;
    mutable std::shared_ptr<Felmora::Managers::LevelManager> levelFunnel_;
    std::shared_ptr<CharacterDataManager> characterData_;
    std::shared_ptr<Felmora::Scriptables::AudioManager> audioManager_;
    std::shared_ptr<Felmora::MaterialManager> materialManager_;
    std::shared_ptr<Felmora::PrefabManager> prefabManager_;
    std::shared_ptr<Felmora::SpriteManager> spriteManager_;
    std::shared_ptr<Felmora::ParticleManager> particleManager_;
    std::shared_ptr<Felmora::SystemControlManager> systemControlManager_;
    std::shared_ptr<Felmora::ColorManager> colorManager_;
    bool initialized_ = false;
};

} // namespace StudioZorvik
