#pragma once
// One row of the leaderboard lists and of the win screen's mini leaderboard: rank, name and hair score
// on a background coloured by the row's tier (the player's row in its own colour), or a tier header
// with the tier's name and emblem. The change-name button shows on the player's row.

#include "game/core/records/LeaderboardLocalData.h"
#include "game/leaderboard/LeaderboardTier.h"

#include "engine/core/Math.h"
#include "engine/ui/ListView.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class LeaderboardPanelController;
class ZorvikButton;

/// The look of one tier index: row backgrounds by rank parity, the header's name outline, background
/// and emblem.
struct SpecialCellColorInfo {
    engine::Color tierPlayerCellColors[2] = {engine::Color::White(), engine::Color::White()};
    engine::Color tierTextColor = engine::Color::Black();
    engine::Color tierBgColor = engine::Color::White();
    std::string tierSprite;
};

/// A tier header row of a list: the tier, every row field at zero.
struct SpecialLeaderboardData : LeaderboardData {
    LeaderboardTier tier;
};

class LeaderboardFullCell : public engine::CellView {
public:
    engine::SceneObject* cell = nullptr;
    engine::SceneObject* specialCell = nullptr;
    engine::Text* idLabel = nullptr;
    engine::Text* nameLabel = nullptr;
    engine::Text* hairScoreLabel = nullptr;
    engine::Text* specialCellTierNameText = nullptr;
    ZorvikButton* changeNameButton = nullptr;
    engine::Image* background = nullptr;
    engine::Image* specialCellBg = nullptr;
    engine::Image* specialTierImage = nullptr;
    engine::Color playerColor{1.0f, 0.85f, 0.3f, 1.0f};
    /// Scene data, one entry per tier index: row colours of even and odd ranks, header colours, emblems.
    std::vector<engine::Color> tierEvenRowColors, tierOddRowColors, tierTextColors, tierBgColors;
    std::vector<std::string> tierSprites;
    engine::Vector3 DefPosition;
    /// The row shown; none for a hidden view.
    std::optional<LeaderboardData> playerData;
    bool isSpecial = false;

    void OnEnable() override;
    void OnDisable() override;

    void SetData(const LeaderboardData* row, bool isMyData, const LeaderboardPanelController* controller);
    void SetSpecialcell(const SpecialLeaderboardData& header);
    void UpdateRank();
    void SetLocalName();
    void CloseEditButton();
    void ButtonOnClick_ChangeName();
    void ButtonListener() {}

    bool ShowsPlayer() const { return !isSpecial && playerData && playerData->is_my_record; }
    /// The colours of tier index `ind`, none outside the scene's entries.
    std::optional<SpecialCellColorInfo> ColorInfo(int ind) const;
    /// The name the player's rows show: the localized ME text while the stored name is "Me".
    static std::string LocalName();

private:
    void SetBackground(engine::Color color);
};

} // namespace StudioZorvik
