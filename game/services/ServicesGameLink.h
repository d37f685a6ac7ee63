#pragma once
// What the services read from and tell the rest of the game, as plain hooks the game core and the
// runner fill in at start-up. The services never reach into the game's scene objects themselves, so
// they work (and are tested) without them; a hook that is not set gives the neutral answer noted.

#include "game/core/records/AnalyticsEnums.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Transform;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

struct ServicesGameLink {
    /// The design id of the level being played (LevelController's levelID); 0 when unset.
    static inline std::function<int()> LevelDesignId;
    /// Where the player is (GameManager's AppClosedLocation); Undefined when unset.
    static inline std::function<Analytics::AppClosedLocation()> CurrentAppClosedLocation;
    /// GameManager::SetAppClosedLocation and SetPreviousAppClosedLocation.
    static inline std::function<void(Analytics::AppClosedLocation)> SetAppClosedLocation;
    static inline std::function<void()> SetPreviousAppClosedLocation;
    /// GameManager::ClickedButton.
    static inline std::function<void(Analytics::ADType)> SetClickedButton;
    /// The game manager exists and its status is MainPanel; false when unset.
    static inline std::function<bool()> IsMainPanelActive;
    /// The runner's first tap of the run has happened (the movement's FirstClick); false when unset.
    static inline std::function<bool()> IsRunFirstClickDone;
    /// The toast at a button (UIManager::ShowMessage).
    static inline std::function<void(const std::string&, const engine::Transform*)> ShowMessage;
    /// The localized ad-not-ready text (language key ADISNOTREADY).
    static inline std::function<std::string()> AdNotReadyText;
    /// UIManager::OnActivateBanner.
    static inline std::function<void()> ActivateBanner;
    /// The finish controller's z in the scene, none without one.
    static inline std::function<std::optional<float>()> FinishLineZ;

    /// The scene's main camera object, for the billboards' game-view camera; null when unset.
    static inline std::function<engine::SceneObject*()> MainCamera;

    static int LevelDesignIdOrZero() { return LevelDesignId ? LevelDesignId() : 0; }
    static Analytics::AppClosedLocation AppClosedLocationOrUndefined() {
        return CurrentAppClosedLocation ? CurrentAppClosedLocation()
                                        : Analytics::AppClosedLocation::Undefined;
    }
    /// Points the hooks the game manager answers (location, clicked button, menu status) at the
    /// scene's GameManager, looked up at each use. The boot calls it once.
    static void ConnectGameManager();
    /// Clears every hook (tests).
    static void Reset() {
        LevelDesignId = {};
        CurrentAppClosedLocation = {};
        SetAppClosedLocation = {};
        SetPreviousAppClosedLocation = {};
        SetClickedButton = {};
        IsMainPanelActive = {};
        IsRunFirstClickDone = {};
        ShowMessage = {};
        AdNotReadyText = {};
        ActivateBanner = {};
        FinishLineZ = {};
        MainCamera = {};
    }
};

} // namespace StudioZorvik
