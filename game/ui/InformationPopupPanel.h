#pragma once
// One-time information pages: five tutorial pages (title, subtitle, text), each switched on by its own
// remote flag and shown once per player, at the main menu or at a run start. A page that belongs to a
// menu button flies into that button when it is closed. And the locked-feature popup that says from
// which level a still-locked feature opens.

#include "game/core/records/InformationPanelType.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/core/Math.h"
#include "engine/routine/DelayedCall.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace engine {
class VideoPlayer;
class Button;
class CanvasGroup;
class RectTransform;
class SceneObject;
class Text;
class Image;
} // namespace engine

namespace StudioZorvik {

class ZorvikButton;

struct InformationPanelData {
    InformationPanelType type = InformationPanelType::InformationPanel;
    std::string eventname, title, subtitle, content;
    /// The page's video clip ("Videos/..." under the assets).
    std::string clip;
};

class InformationPopupPanel : public ZorvikPopupPanel {
public:
    static inline std::map<InformationPanelType, const engine::RectTransform*> closePoints;
    static inline bool showMovingRoads = false;

    engine::SceneObject* closeButObject = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* subtitleText = nullptr;
    engine::Text* contentText = nullptr;
    float panelCloseAnimationSpeed = 0.5f;
    /// The pages as scene data, side by side: type name, analytics name, title, subtitle, text.
    std::vector<std::string> _pageTypes, _pageEvents, _pageTitles, _pageSubtitles, _pageContents, _pageClips;
    /// Plays the page's clip.
    engine::VideoPlayer* vp = nullptr;
    /// Played where a page names no clip or its clip is not among the assets.
    static inline const std::string kPlaceholderClip = "Videos/placeholder";
    /// The clip a page plays.
    static std::string ClipOf(const InformationPanelData& page);

    std::vector<InformationPanelData> datas;

    void Awake() override;
    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnDestroy() override;
    ~InformationPopupPanel() override;
    void OnShown() override;
    void OnHide() override;

    void ShowByType(InformationPanelType type);
    void OnCloseButtonClicked();
    void InitializationOnMainPanel();
    void InitializationOnInGame();

    InformationPanelType ShownType() const { return type; }
    const InformationPanelData* Page(InformationPanelType pageType) const;

private:
    void OnLevelCreated(int levelId);
    /// The pages and the close button, taken once at initialisation (the popup may never have shown).
    void ReadPages();

    std::deque<InformationPanelType> _requests;
    InformationPanelType type = InformationPanelType::InformationPanel;
    InformationPanelData data;
    engine::Button* closeButton = nullptr;
    engine::CanvasGroup* cg = nullptr;
    engine::Vector3 cachedPos{0, 0, 0};
    engine::Vector3 cachedScale{1, 1, 1};
    engine::DelayedCallHandle _showClose, _hideLater;
};

class LockedFeatureInfoPopupPanel : public ZorvikPopupPanel {
public:
    /// The records as scene data, side by side: feature key, header, picture, description with {0},
    /// remote key of the opening level, its default, button text.
    std::vector<std::string> _featureKeys, _headerTexts, _featureSprites, _descriptionTexts, _startLevelKeys,
        _buttonTexts;
    std::vector<int> _defaultStartLevels;
    ZorvikButton* _exitButton = nullptr;
    ZorvikButton* _playLevelsButton = nullptr;
    engine::Text* _headerText = nullptr;
    engine::Text* _descriptionText = nullptr;
    engine::Text* _playLevelsButtonText = nullptr;
    engine::Image* _featureImage = nullptr;

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnShown() override;
    void SetData();
    void OnExitButtonClicked();
    void OnPlayLevelsButtonClicked();
    const std::string& FeatureType() const { return _featureType; }

private:
    void Leave(ZorvikButton* button);
    std::string _featureType;
};

} // namespace StudioZorvik
