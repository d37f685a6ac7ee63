/*
 * Fits the number on a leaderboard step's label: Start reads the value back from the label's text
 * and FitLabel shifts and resizes it by the count of digits.
 */
#include "game/runner/level/FinishMultiplierIdentityData.h"

#include "game/core/RemoteValues.h"

#include <charconv>

namespace StudioZorvik {

void FinishMultiplierIdentityData::Start() {
    if (!RemoteValues::LeaderboardActive() || MyTextMesh == nullptr) return;
    const std::string& text = MyTextMesh->Text();
    int value = 0;
    // The parse must consume the whole text, so a worded fail label is left as it is.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return;
    FitLabel(value);
}

void FinishMultiplierIdentityData::FitLabel(int value) {
    if (MyTextMesh == nullptr) return;
    engine::Transform* label = MyTextMesh->GetTransform();
    // The shift adds to the present position, so a second call would move the label again.
    if (value >= 1000) {
        label->SetLocalPosition(label->LocalPosition() + engine::Vector3(-0.063206f, 0, 0));
        MyTextMesh->SetFontSize(100);
    } else if (value >= 100) {
        label->SetLocalPosition(label->LocalPosition() + engine::Vector3(-0.033206f, 0, 0));
        MyTextMesh->SetFontSize(110);
    }
}

} // namespace StudioZorvik
