#pragma once
// The idle story area's controller: entered with a story character, left with OnIdleAreaFinished.
// It enables the one story point the story waits for, walks the character with the on-screen
// joystick, moves the story on when a point's interaction completes or a dialog ends, asks for the
// area's interstitials (at most once per their interval), and keeps the story's rules at the level
// end. The story data and the story points are checked against each other at boot: a story that
// names a missing point or dialog keeps the area closed.

#include "game/core/StoryEvents.h"
#include "game/framework/ZorvikAction.h"
#include "game/runner/player/IStoryCharacter.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Joystick;
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {
class UIManager;
}

namespace StudioZorvik::IdleStory {

class IStoryCharacter;
class IdleAreaInteractable;
class IdleAreaBuilding;
class IdleAreaCameraController;
class IdleAreaArrowIndicator;
class IdleAreaLowPolyNPC;

enum class IdleCameraState { Normal, CloseUp, Choice };

/// Where another story character stands once the story reaches a character's dialog.
struct CharacterPosition {
    int CharacterId = 0;
    engine::Vector3 CharaterPosition;
    /// Local Euler angles.
    engine::Vector3 CharaterRotation;
};

/// The placements made when the story reaches dialog `DialogId` of character `CharacterId`.
struct CharacterPositionsOnDialog {
    int CharacterId = 0;
    int DialogId = 0;
    std::vector<CharacterPosition> CharacterPositions;
};

class IdleAreaController : public engine::Component, public IStoryArea {
public:
    /// False on entering the idle area, true on leaving: the run camera is switched off meanwhile.
    static inline ZorvikAction<bool>& OnGameCameraActivate = StoryEvents::OnGameCameraActivate;
    /// Raised after leaving the idle area.
    static inline ZorvikAction<>& OnIdleAreaFinished = StoryEvents::OnIdleAreaFinished;
    /// The character that enters the story area.
    static inline ZorvikAction<IStoryCharacter*>& OnIdleLevelEndStart = StoryEvents::OnIdleLevelEndStart;
    /// The story has reached its end.
    static inline ZorvikAction<> OnIdleAreaStoryFinished;
    /// The story's name: at boot the stored one, then each accepted rename.
    static inline ZorvikAction<std::string> OnIdleAreaStoryNameChanged;
    /// The arrow follows this story point (none: hides).
    ZorvikAction<IdleAreaInteractable*> OnArrowIndicatorFollow;

    /// The town's objects, shown only while the area runs.
    engine::SceneObject* _areaRoot = nullptr;
    IdleAreaCameraController* _idleLevelEndCamera = nullptr;
    IdleAreaArrowIndicator* _arrow = nullptr;
    /// The on-screen joystick that walks the story character.
    engine::Ref<engine::Joystick> _joystick;
    /// All story points of the area.
    std::vector<engine::Ref<IdleAreaInteractable>> _idleAreaInteractables;
    /// Where the character stands when its story point has no free spawn place.
    std::vector<engine::Transform*> _spawnPoints;
    /// Story characters moved when the story reaches a dialog.
    std::vector<CharacterPositionsOnDialog> _characterPositionsOnDialogs;
    /// The ambient crowd (shown with the remote switch on) and its groups: the town's streets and the
    /// insides of the buildings, shown while the story character is in there.
    engine::SceneObject* _lowPolyNPCParent = nullptr;
    engine::SceneObject* _mapNPCsParent = nullptr;
    engine::SceneObject* _schoolNPCsParent = nullptr;
    engine::SceneObject* _libraryNPCsParent = nullptr;
    engine::SceneObject* _coffeeShopNPCsParent = nullptr;
    engine::SceneObject* _gymNPCsParent = nullptr;
    std::vector<IdleAreaLowPolyNPC*> _idleAreaLowPolyNPCs;
    float _checkNPCRadius = 15;
    float _checkNPCInterval = 1;

    /// True while the story area runs.
    bool IsIdleAreaStarted = false;
    bool IsRunning() const override { return IsIdleAreaStarted; }
    /// The character walked in the area while it runs.
    IStoryCharacter* StoryCharacter = nullptr;

    static IdleAreaController* Instance() { return instance_; }

    /// Once at start-up: buildings take no hair score; every story point is set up, disabled; the
    /// story data is checked; the hair-score bus and the level-end rules are bound.
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    /// The story data and the story points agree; otherwise the area stays closed.
    bool IsStoryUsable() const { return storyUsable_; }
    const std::vector<std::string>& StoryErrors() const { return storyErrors_; }

    /// Enters the area with the character: it is set up for walking and the story point the story
    /// waits for is enabled. A missing character still marks the area as started.
    void IdleAreaStart(IStoryCharacter* character);
    /// Leaves the area: the story character is put back where it entered.
    void IdleAreaFinish();
    /// Moves the story from one story point to the next; -2, or a building the current story does
    /// not reach, ends the story.
    void NextInteraction(int currentId, int nextId);
    /// A dialog ended on a building: the building leads to `afterId` next.
    void SetBuildingNextInteraction(int buildingId, int afterId);

    /// The first story point with the id, or none.
    IdleAreaInteractable* FindInteractableById(int id) const;
    int FindBuldingIdByName(const std::string& name) const;
    int LastUnlockedBuildingId() const;
    std::vector<IdleAreaBuilding*> GetIdleAreaBuildings() const;
    /// Where the story character enters: at the story point it waits for.
    engine::Vector3 SpawnPosition() const;

    /// While the area runs the joystick walks the story character; a released joystick stops it.
    void Update() override;
    void OnDestroy() override;

    void SetCameraNormalState();
    void SetCameraCloseUpState();
    void SetCameraChoiceState();
    IdleCameraState CameraState() const { return cameraState_; }
    int LastInteraction() const { return lastInteraction_; }

    void ShowInterstitial();
    void InterstitialCallback();
    /// Seconds of real time of the last interstitial asked for.
    float LastInterstitialTime() const { return _lastInterstitialTime; }

    void SetPlayerInsideBuilding(bool inside, IdleAreaBuilding* building);
    /// Inside a building that does not hold the story point the arrow shows, the arrow leads out of
    /// the building first.
    void CheckNextInteractionInside();
    bool IsPlayerInsideBuilding() const { return _isPlayerInsideBuilding; }
    IdleAreaBuilding* BuildingPlayerIsIn() const { return _buildingPlayerIsIn; }
    /// The building the arrow leads out of (none when the arrow shows the story's next point).
    IdleAreaInteractable* LeadingOutOf() const { return _leadingOutOf; }
    IdleAreaInteractable* GetCurrentIndicatorTarget() const;
    /// Places the story characters the dialog stored for `nextId` names, and stores their places.
    void SetCharactersPositionsOnDialogs(int nextId);
    /// The level end's step after the reward (heard on UIManager::OnCallAfterMoneyFly, before the
    /// level end builds the next level): a won run earns hair score and counts for a level cut point.
    void OnLevelEndStep(bool incrementLevel);
    /// The run's result (heard on GameManager::OnGameResultDetermined): only a won run counts.
    void OnGameResult(bool win);
    /// Switches the crowd groups for a building entered or left (crowd groups are optional).
    void SetNpcActivate(const std::string& buildingName, bool isExit);

private:
    void CheckStory();
    void OnCutPointSkipped();
    void ControlLowPolyNPCs();

    static inline IdleAreaController* instance_ = nullptr;
    bool initialized_ = false;
    bool storyUsable_ = false;
    std::vector<std::string> storyErrors_;
    IdleCameraState cameraState_ = IdleCameraState::Normal;
    int lastInteraction_ = -1;
    bool lastRunWon_ = false;
    UIManager* levelEndUi_ = nullptr;
    engine::Ref<IdleAreaArrowIndicator> arrowRef_;
    engine::Ref<IdleAreaCameraController> cameraRef_;
    /// The story character's object: once it is gone the area no longer drives the character.
    engine::Ref<engine::SceneObject> storyObject_;
    /// The story character's pose when it entered.
    engine::Vector3 startPosition_;
    engine::Quaternion startRotation_;
    float _idleAreaStartTime = 0;
    float _lastInterstitialTime = 0;
    float _checkNPCTimer = 0;
    bool _isPlayerInsideBuilding = false;
    IdleAreaBuilding* _buildingPlayerIsIn = nullptr;
    IdleAreaInteractable* _oldIndicatorTarget = nullptr;
    IdleAreaInteractable* _leadingOutOf = nullptr;
};

} // namespace StudioZorvik::IdleStory
