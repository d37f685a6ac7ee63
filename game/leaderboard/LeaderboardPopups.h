/*
 * Declares the panels as ZorvikPanel subclasses, plus a cell component that the tier popup lists.
 * Initialize hands each panel the UI manager and its controller, while the public widget pointers
 * start null and must be set before use. The two reward popups are opened through show calls that
 * carry the data, but their Collect takes no arguments, so whatever it needs has to be held in the
 * panel between the two. Only declarations and a few one-line bodies are here.
 */
#pragma once
// The leaderboard's five small panels: the collect-reward popup on a level win while a finished week's
// reward is pending, the end-of-week popup that pays the tier reward, the name-change popup (checked
// by the publisher's name filter, stored by the leaderboard service; the first change is free), the
// sliding no-connection notice and the tier information popup.

#include "game/core/records/LeaderboardLocalData.h"
#include "game/core/records/LeaderboardTypes.h"
#include "game/core/records/ResponseResult.h"
#include "game/leaderboard/LeaderboardTier.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
// Forward declarations are enough for types used only through pointers; Color and Vector2 are held
// by value and need their full definitions from an include.
class CanvasGroup;
class Image;
class InputField;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class LeaderboardPanelController;
class ZorvikButton;

class LeaderboardCollectRewardPopupPanel : public ZorvikPanel {
public:
    engine::Image* _rankFrameImage = nullptr;
    engine::Text* _diamondCountText = nullptr;
    engine::Text* _hairCountText = nullptr;
    ZorvikButton* _collectButton = nullptr;
    engine::SceneObject* _diamondIcon = nullptr;
    /// The frame's colour per tier index.
    std::vector<engine::Color> _rankFrameGradients;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void CollectRewardShow(int hairCount, int diamondCount, bool levelFailed);
    void ButtonInteractable(bool on);
    void Collect();

private:
    // Starts null, so anything reached through it depends on it having been set first.
    LeaderboardPanelController* _leaderboardPanelController = nullptr;
    bool _levelFailed = false;
    int _diamond = 0;
};

class LeaderboardEndPopupPanel : public ZorvikPanel {
public:
    engine::Text* _leaderboardNameText = nullptr;
    engine::Text* _weekNameText = nullptr;
    engine::Image* _rankFrameImage = nullptr;
    engine::Text* _resultDescriptionText = nullptr;
    engine::Image* _rankIconImage = nullptr;
    engine::Text* _rankText = nullptr;
    engine::Text* _descriptionText = nullptr;
    engine::SceneObject* _diamondIcon = nullptr;
    engine::Text* _diamondCountText = nullptr;
    ZorvikButton* _collectButton = nullptr;
    // A tier index from GetTierIndexByPlayerRank can be -1, so it has to be checked before it
    // indexes a list like this one.
    std::vector<engine::Color> _rankFrameGradients;
    std::vector<std::string> _rankIconImages;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void LeaderboardEndPopupPanelShow(const LeaderboardData* row, LeaderboardRewardCollectSource source);
    // Static, so the text can be had without a panel: 12 gives "12th" and 22 gives "22nd".
    static std::string SetRankText(int rank) { return RankOrdinalText(rank); }
    void Collect();
    int Reward() const { return _reward; }

private:
    LeaderboardPanelController* _leaderboardPanelController = nullptr;
    LeaderboardRewardCollectSource _openingSource = LeaderboardRewardCollectSource::Menu;
    // Held as a value, not as a pointer to the row given to the show call, so it stays readable
    // after that row is gone.
    LeaderboardData _playerData;
    int _reward = 0;
};

class LeaderboardNameChangePopupPanel : public ZorvikPanel {
public:
    engine::InputField* _inputfield = nullptr;
    engine::SceneObject* _rejectedImage = nullptr;
    engine::SceneObject* _acceptedImage = nullptr;
    ZorvikButton* _enterButton = nullptr;
    ZorvikButton* _retryButton = nullptr;
    ZorvikButton* _doneButton = nullptr;
    ZorvikButton* _exitButton = nullptr;
    ZorvikButton* _createDiamondButton = nullptr;
    ZorvikButton* _inputfieldButton = nullptr;
    engine::SceneObject* _invalidNameText = nullptr;
    engine::CanvasGroup* _diamondButtonCG = nullptr;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void OpenButton(ZorvikButton* button);
    // Static, so it cannot read the input field; the caller passes the text to judge.
    static bool IsValidName(const std::string& name);
    void Enter();
    void DiamondButton();
    void CheckName();
    void SetUiByValid(bool valid);
    void Retry();
    void InputFieldButton();
    void Done();
    /// The text as the input keeps it: anything but ASCII letters and digits is taken off the end.
    static std::string Filtered(std::string text);
    // Returns a reference into the panel: it follows later changes of the field and must not
    // outlive the panel. Empty until a name is stored.
    const std::string& AllowedName() const { return _allowedName; }

private:
    // Receives two separate facts, how the request went and whether the name was allowed, so a
    // failed request can be told apart from a refused name.
    void NameChecked(ResponseResult result, bool allowed);
    LeaderboardPanelController* _leaderboardPanelController = nullptr;
    std::string _allowedName;
};

class LeaderboardNoInternetConnectionPopupPanel : public ZorvikPanel {
public:
    engine::RectTransform* _panel = nullptr;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    /// A passing notice: the screen under it stays on show and takes its taps.
    bool IsScreen() const override { return false; }
    void Open();
    void TestOpen();

private:
    engine::Vector2 _cachedAnchPosText;
};

// Holds widget pointers only and no tier, so changed tier data reaches the screen only through
// another SetCell call.
class LeaderboardInfoTierCell : public engine::Component {
public:
    engine::Text* tierRankRext = nullptr;
    engine::Text* tierNameText = nullptr;
    engine::Text* tierRewardText = nullptr;
    engine::Image* tierImage = nullptr;

    // tier.ind is the entry's position in the tier string and is not capped at five; any lookup by
    // it relies on the list being long enough.
    void SetCell(const LeaderboardTier& tier, const std::vector<std::string>& sprites);
};

class LeaderboardTierInfoPopupPanel : public ZorvikPanel {
public:
    std::vector<std::string> _tierSprites;
    engine::Transform* _gridParent = nullptr;
    LeaderboardInfoTierCell* _tierCellPrefab = nullptr;
    ZorvikButton* _closeButton = nullptr;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    // A reference to the live list, so a loop over it must not run while cells are being added or
    // removed.
    const std::vector<LeaderboardInfoTierCell*>& GridCells() const { return _gridCells; }

private:
    std::vector<LeaderboardInfoTierCell*> _gridCells;
    std::vector<LeaderboardTier> _tierInfos;
};

} // namespace StudioZorvik
