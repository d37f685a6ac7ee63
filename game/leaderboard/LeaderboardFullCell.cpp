/*
 * Fills one recycled cell view in either of two shapes, a player row or a tier header, and
 * switches the two child objects so that one is on at a time. SetData and SetSpecialcell both
 * store a copy of what they show in playerData and set isSpecial; UpdateRank and ShowsPlayer later
 * decide from that pair. A view can be refilled with the other shape, so each fill resets the
 * shape flags before it writes its texts and colours. Scene references may be null, in which case
 * the matching write is skipped.
 */
#include "game/leaderboard/LeaderboardFullCell.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/LanguageRecord.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

using namespace StudioZorvik::Analytics;

namespace {

void Shown(engine::SceneObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}

void ShownButton(ZorvikButton* button, bool on) {
    if (button != nullptr) button->GetSceneObject()->SetActive(on);
}

void Write(engine::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

} // namespace

// Falls back to the literal "ME" when no language record is active or its ME text is empty, so the
// label is not left blank.
std::string LeaderboardFullCell::LocalName() {
    const std::string name = LeaderboardLocalData::username();
    if (name != LeaderboardLocalData::kDefaultName) return name;
    const Felmora::LanguageRecord* record = Felmora::LanguageRecord::Active();
    const std::string me = record != nullptr ? record->Get("ME") : std::string();
    return me.empty() ? std::string("ME") : me;
}

// Both row colour lists must reach the index, or there is no result. The text colour, header
// background and sprite lists may be shorter, and then the struct's defaults stand.
std::optional<SpecialCellColorInfo> LeaderboardFullCell::ColorInfo(int ind) const {
    if (ind < 0) return std::nullopt;
    const auto i = static_cast<std::size_t>(ind);
    if (i >= tierEvenRowColors.size() || i >= tierOddRowColors.size()) return std::nullopt;
    SpecialCellColorInfo info;
    info.tierPlayerCellColors[0] = tierEvenRowColors[i];
    info.tierPlayerCellColors[1] = tierOddRowColors[i];
    if (i < tierTextColors.size()) info.tierTextColor = tierTextColors[i];
    if (i < tierBgColors.size()) info.tierBgColor = tierBgColors[i];
    if (i < tierSprites.size()) info.tierSprite = tierSprites[i];
    return info;
}

void LeaderboardFullCell::SetBackground(engine::Color color) {
    if (background != nullptr) background->SetColor(color);
}

// Pairs with OnDisable, which clears the listeners, so a view that is switched off and on again
// does not handle one tap twice.
void LeaderboardFullCell::OnEnable() {
    if (changeNameButton == nullptr) return;
    changeNameButton->OnClick().AddListener([this] { ButtonOnClick_ChangeName(); });
}

void LeaderboardFullCell::OnDisable() {
    if (changeNameButton != nullptr) changeNameButton->OnClick().RemoveAllListeners();
}

// A null row clears playerData and hides the view. With isMyData set, the row is the pinned one
// and skips the tier colours.
void LeaderboardFullCell::SetData(const LeaderboardData* row, bool isMyData,
                                  const LeaderboardPanelController* controller) {
    if (row == nullptr) {
        playerData.reset();
        GetSceneObject()->SetActive(false);
        return;
    }
    GetSceneObject()->SetActive(true);
    // A copy, so UpdateRank can run later without the caller's row.
    playerData = *row;
    isSpecial = false;
    Shown(specialCell, false);
    Shown(cell, true);
    Write(idLabel, std::to_string(row->rank));
    Write(hairScoreLabel, std::to_string(row->score));
    Write(nameLabel, row->is_my_record || isMyData ? LocalName() : row->username);
    if (isMyData) {
        SetBackground(playerColor);
        ShownButton(changeNameButton, true);
        return;
    }
    ShownButton(changeNameButton, row->is_my_record);
    const int index = controller != nullptr ? controller->GetTierIndexByPlayerRank(row->rank) : 0;
    // Index 4 skips the colour lists and gets the white background, as does an index the lists
    // don't cover.
    const std::optional<SpecialCellColorInfo> info = index == 4 ? std::nullopt : ColorInfo(index);
    // Adding 2 before the second remainder keeps the array index at 0 or 1 for a negative rank
    // too: rank 7 gives 1, rank -1 gives -1 + 2 = 1.
    SetBackground(info ? info->tierPlayerCellColors[((row->rank % 2) + 2) % 2] : engine::Color::White());
    // Comes after the tier colour so that the player's colour wins.
    if (row->is_my_record) SetBackground(playerColor);
}

void LeaderboardFullCell::SetSpecialcell(const SpecialLeaderboardData& header) {
    GetSceneObject()->SetActive(true);
    playerData = static_cast<const LeaderboardData&>(header);
    isSpecial = true;
    Shown(specialCell, true);
    Shown(cell, false);
    Write(specialCellTierNameText, header.tier.tierName);
    if (std::optional<SpecialCellColorInfo> info = ColorInfo(header.tier.ind)) {
        if (specialCellBg != nullptr) specialCellBg->SetColor(info->tierBgColor);
        if (specialCellTierNameText != nullptr) specialCellTierNameText->SetColor(info->tierTextColor);
        if (specialTierImage != nullptr && !info->tierSprite.empty())
            specialTierImage->SetSprite(info->tierSprite);
    }
}

// Writes the stored rank first, then replaces it on the player's row with the current week's rank
// if the remote switch is on and that week has player data. Only the label changes; playerData
// keeps the old rank.
void LeaderboardFullCell::UpdateRank() {
    if (!playerData || isSpecial) return;
    Write(idLabel, std::to_string(playerData->rank));
    const std::optional<LocalLbData>& week = LeaderboardLocalData::currentLbData;
    if (playerData->is_my_record && RemoteValues::ShowMiniLeaderboardUpdatedRank() && week &&
        week->playerData)
        Write(idLabel, std::to_string(week->playerData->rank));
}

void LeaderboardFullCell::SetLocalName() {
    Write(nameLabel, LocalName());
}

void LeaderboardFullCell::CloseEditButton() {
    ShownButton(changeNameButton, false);
}

void LeaderboardFullCell::ButtonOnClick_ChangeName() {
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "name_edit_button");
    if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnLeaderboardNameChangePopupShow);
}

} // namespace StudioZorvik
