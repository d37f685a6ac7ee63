/*
 * Keeps the gift bar up to date, its nodes painted by progress and labelled with a tick or a level
 * number. Awake first cuts the nodes to the cycle length, since the later painting goes by how
 * many are left. Start then hooks the bar to the game's events: the main panel resets and shows
 * it, entering a level shrinks it away. Showing reads the stored progress into currentProgress,
 * from which SetGiftProgressBar paints.
 */
#include "game/ui/GiftProgressController.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/ui/CharacterShowroomPopupPanel.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace StudioZorvik {

namespace {
// Indexes into nodeColours, so the order of that list must match these values.
enum NodeColour { FirstOpen = 0, FirstDone = 1, MiddleOpen = 2, LastOpen = 3, Current = 4, MiddleDone = 5 };
}

void GiftProgressController::Awake() {
    giftLevelPeriod = std::clamp(RemoteValues::GiftOpenLevel(), 3, 5);
    if (giftLevelPeriod < 5) {
        // Fewer nodes: the spare ones go from the middle and the background shrinks with them.
        for (int i = 0; i < 5 - giftLevelPeriod && nodes.size() > 2; ++i) {
            // The erase closes the gap, so the next pass takes index 1 again and the first and
            // last nodes stay. A period of 3 removes two nodes and takes 0.5 off the background's
            // x scale.
            engine::Object::Destroy(nodes[1]);
            nodes.erase(nodes.begin() + 1);
            if (bgImage != nullptr) {
                engine::Vector3 s = bgImage->LocalScale();
                bgImage->SetLocalScale({s.x - 0.25f, s.y, s.z});
            }
        }
        // Progress saved under a longer cycle is pulled back to the last node: 4 with a period of
        // 3 becomes 2.
        if (PrefManager::GetGiftProgress() >= giftLevelPeriod)
            PrefManager::SetGiftProgress(giftLevelPeriod - 1);
    }
    // The remaining nodes share the width the five had.
    const int n = static_cast<int>(nodes.size());
    for (int i = 0; i < n; ++i)
        if (nodes[i] != nullptr) {
            engine::Transform* t = nodes[i]->GetTransform();
            // There is one gap fewer than nodes, so the ends keep their places; with three nodes
            // the middle one sits at half of NodeSpan.
            const float step = n > 1 ? NodeSpan / static_cast<float>(n - 1) : 0.0f;
            t->SetLocalPosition({FirstNodeX + step * static_cast<float>(i), t->LocalPosition().y, 0});
        }
}

void GiftProgressController::Start() {
    GameManager::OnGameStatusMainPanel += ZORVIK_METHOD(this, &GiftProgressController::OnMainPanel);
    GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &GiftProgressController::CloseGiftBar);
    if (UIManager* ui = UIManager::Instance())
        ui->OnControlGiftBar += ZORVIK_METHOD(this, &GiftProgressController::ShowGiftBar);
    OnMainPanel();
}

void GiftProgressController::OnDestroy() {
    // The GameManager events are static and can outlive this object, so its handlers must be taken
    // off.
    GameManager::OnGameStatusMainPanel -= ZORVIK_METHOD(this, &GiftProgressController::OnMainPanel);
    GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &GiftProgressController::CloseGiftBar);
    if (UIManager* ui = UIManager::Instance())
        ui->OnControlGiftBar -= ZORVIK_METHOD(this, &GiftProgressController::ShowGiftBar);
    if (_bar != nullptr) engine::Tween::KillTarget(_bar->GetTransform());
}

void GiftProgressController::OnMainPanel() {
    ResetGiftProgress();
    ShowGiftBar(true);
}

void GiftProgressController::ShowGiftBar(bool show) {
    if (_bar == nullptr) return;
    const bool any = ShopPrefManager::HasRandomProduct(SubShopType::Trendy);
    // A closing tween still running would go on shrinking the bar and then deactivate it, and a
    // finished one leaves the scale at 0; hence the kill, then the reset.
    engine::Tween::KillTarget(_bar->GetTransform());
    _bar->GetTransform()->SetLocalScale({1, 1, 1});
    _bar->SetActive(show && any);
    if (show && any) {
        currentProgress = PrefManager::GetGiftProgress();
        SetGiftProgressBar();
    }
}

void GiftProgressController::ResetGiftProgress() {
    if (!CharacterShowroomPopupPanel::GiftProgressResettable) return;
    // Cleared at once, so one raised flag gives one reset however often the main panel returns.
    CharacterShowroomPopupPanel::GiftProgressResettable = false;
    PrefManager::ResetGiftProgress();
    currentProgress = PrefManager::GetGiftProgress();
    SetGiftProgressBar();
}

void GiftProgressController::CloseGiftBar() {
    if (_bar == nullptr || !_bar->ActiveSelf()) return;
    engine::SceneObject* bar = _bar;
    // The tween's target is the bar's transform, the key by which ShowGiftBar and OnDestroy stop
    // it.
    engine::TransformTweens::Scale(bar->GetTransform(), 0.0f, 0.2f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep)
        .SetTarget(bar->GetTransform())
        .OnComplete([bar] { bar->SetActive(false); });
}

void GiftProgressController::Paint(int node, int colour) {
    // SetGiftProgressBar passes n - 1, which is -1 when there are no nodes, so indexes out of
    // range are ignored here.
    if (node < 0 || node >= static_cast<int>(nodes.size()) || nodes[node] == nullptr) return;
    auto* image = nodes[node]->GetComponent<engine::Image>();
    if (image == nullptr || colour >= static_cast<int>(nodeColours.size())) return;
    image->SetColor(nodeColours[colour]);
}

void GiftProgressController::SetGiftProgressBar() {
    const int n = static_cast<int>(nodes.size());
    // A progress past the cycle (a gift let go without a claim) shows as the gift's own node to play:
    // the box opens again at the next win.
    const int p = std::min(currentProgress, std::max(0, n - 1));
    if (p <= 0) {
        Paint(0, FirstOpen);
        for (int i = 1; i < n - 1; ++i)
            Paint(i, MiddleOpen);
        Paint(n - 1, LastOpen);
    } else {
        // With five nodes and p at 2: node 0 is FirstDone, 1 MiddleDone, 2 Current, 3 MiddleOpen
        // and 4 LastOpen. With p at 4 the last node is Current instead.
        Paint(0, FirstDone);
        for (int i = 1; i < p; ++i)
            Paint(i, MiddleDone);
        for (int i = p + 1; i < n - 1; ++i)
            Paint(i, MiddleOpen);
        if (p + 1 < n) Paint(n - 1, LastOpen);
        Paint(p, Current);
    }
    // The passed nodes carry a tick rather than a level number: a bonus level counts towards the gift
    // without being a level of its own, so numbers behind the current level would slide back after one.
    const int level = PrefManager::GetLevel();
    // The current node shows the level itself: level 12 with p at 2 gives tick, tick, 12, 13, 14.
    for (int i = 0; i < n; ++i)
        if (nodes[i] != nullptr && nodes[i]->GetTransform()->ChildCount() > 0)
            if (auto* text =
                    nodes[i]->GetTransform()->GetChild(0)->GetSceneObject()->GetComponent<engine::Text>())
                text->SetText(i < p ? std::string(PassedMark) : std::to_string(level - p + i));
    // A stored gift level that has fallen behind the current level is shown as the current level.
    if (giftText != nullptr) giftText->SetText(std::to_string(std::max(level, PrefManager::GetGiftLevel())));
}

} // namespace StudioZorvik
