/*
 * Shows the strip of collected keys and looks after the key picked up in the current run until it
 * is banked or spent. A pickup sets both isTakeKey and a stored pending flag; IncrementKey banks
 * that key, SpendTakenKey drops it, and both clear the two marks. If neither happens, the stored
 * flag lets OnDestroy or the next Awake bank it. Keys granted through the UI event go straight
 * into the count.
 */
#include "game/ui/ChestKeyUI.h"

#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefManager.h"
#include "game/core/SoundTable.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstdio>

namespace StudioZorvik {

// Does nothing without a pending flag. The flag is removed along with the banking, so a later call
// can't count the same key again.
void ChestKeyUI::BankPendingKey() {
    if (engine::PlayerPrefs::GetInt(PendingKeyPref, 0) == 0) return;
    engine::PlayerPrefs::DeleteKey(PendingKeyPref);
    PrefManager::IncrementKeyCount();
}

void ChestKeyUI::Awake() {
    isTakeKey = false;
    rectTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
    canvasGroup = GetSceneObject()->GetComponent<engine::CanvasGroup>();
    // The resting position has to be read before the first Show, which moves the strip aside and
    // slides it back here.
    if (rectTransform != nullptr) initialPos = rectTransform->AnchoredPosition();
    if (canvasGroup != nullptr) canvasGroup->SetAlpha(0.0f);
    BankPendingKey();
}

void ChestKeyUI::Start() {
    PlayerController::OnPlayerCollectedChestKey +=
        ZORVIK_METHOD(this, &ChestKeyUI::OnPlayerCollectedChestKey);
    if (UIManager* ui = UIManager::Instance())
        ui->OnChestKeyUIIncrementKeyCount += ZORVIK_METHOD(this, &ChestKeyUI::IncrementKeyUI);
    // The link may be asked after the strip is gone; the Ref then makes it answer false.
    engine::Ref<ChestKeyUI> self(this);
    RunnerLinks::ChestKeyTaken = [self] { return self && self->isTakeKey; };
}

void ChestKeyUI::OnDestroy() {
    PlayerController::OnPlayerCollectedChestKey -=
        ZORVIK_METHOD(this, &ChestKeyUI::OnPlayerCollectedChestKey);
    if (UIManager* ui = UIManager::Instance())
        ui->OnChestKeyUIIncrementKeyCount -= ZORVIK_METHOD(this, &ChestKeyUI::IncrementKeyUI);
    RunnerLinks::ChestKeyTaken = {};
    _fadeOut.Kill();
    // The app closes (or the scene goes) with a key neither banked nor spent: it is kept.
    if (isTakeKey) {
        isTakeKey = false;
        BankPendingKey();
    }
}

void ChestKeyUI::OnPlayerCollectedChestKey(engine::Collider*) {
    StartKey();
}

int ChestKeyUI::SlotCount() const {
    return allKeys != nullptr ? allKeys->GetTransform()->ChildCount() : 0;
}

// The filled picture is the slot's first child. Slots out of range give null, including the -1
// that StartKey passes on when the strip has no slots.
engine::SceneObject* ChestKeyUI::FilledImage(int slot) const {
    if (allKeys == nullptr || slot < 0 || slot >= SlotCount()) return nullptr;
    engine::Transform* s = allKeys->GetTransform()->GetChild(slot);
    return s->ChildCount() > 0 ? s->GetChild(0)->GetSceneObject() : nullptr;
}

void ChestKeyUI::CloseAllKey() {
    for (int i = 0; i < SlotCount(); ++i)
        if (engine::SceneObject* key = FilledImage(i)) key->SetActive(false);
}

// The key isn't banked yet, so the current count is the index of its slot: with 1 key banked, slot
// 1, the second, fades in. Another pickup before banking still leaves a single pending key.
void ChestKeyUI::StartKey() {
    CloseAllKey();
    if (!isTakeKey) engine::PlayerPrefs::SetInt(PendingKeyPref, 1);
    isTakeKey = true;
    Show(std::min(PrefManager::GetKeyCount(), SlotCount() - 1));
}

void ChestKeyUI::ShowChestKeyUI() {
    CloseAllKey();
    // Here the newest key is already counted, so its slot is one lower: 2 keys give slot 1. The
    // inner max keeps the upper bound from falling below 0, which std::clamp doesn't allow.
    Show(std::clamp(PrefManager::GetKeyCount() - 1, 0, std::max(0, SlotCount() - 1)));
}

// Slides the strip in, fills the slots before newSlot at once and fades newSlot in. After 2
// seconds the strip fades out over 1 second.
void ChestKeyUI::Show(int newSlot) {
    if (rectTransform != nullptr) {
        engine::Tween::KillTarget(rectTransform);
        rectTransform->SetAnchoredPosition(initialPos - engine::Vector2{SlideDistance, 0});
        engine::UiTweens::AnchorPos(rectTransform, initialPos, 0.35f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenClock::PhysicsStep)
            .SetTarget(rectTransform);
    }
    if (canvasGroup != nullptr) {
        // A fade-out left from an earlier showing would otherwise go on pulling the alpha down.
        engine::Tween::KillTarget(canvasGroup);
        canvasGroup->SetAlpha(1.0f);
    }
    for (int i = 0; i < newSlot; ++i)
        if (engine::SceneObject* key = FilledImage(i)) key->SetActive(true);
    if (engine::SceneObject* key = FilledImage(newSlot)) {
        key->SetActive(true);
        if (auto* image = key->GetComponent<engine::Graphic>()) {
            image->SetAlpha(0.0f);
            engine::Transform* at = key->GetTransform();
            engine::UiTweens::Fade(image, 1.0f, 0.45f)
                .SetDelay(0.25f)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(engine::TweenClock::PhysicsStep)
                .SetTarget(image)
                .OnStart([at] {
                    GameManager* gm = GameManager::instance();
                    if (gm == nullptr) return;
                    if (Felmora::ParticleManager* particles = gm->ParticleManager())
                        particles->GetParticle(Felmora::ParticleType::KeyCollectParticle, nullptr, {}, "UI",
                                               true, 10, at->Position(), engine::Vector3{0.5f, 0.5f, 0.5f},
                                               at->EulerAngles(), 1.5f);
                    if (Felmora::Scriptables::AudioManager* sounds = gm->AudioManager())
                        sounds->PlayAudio(Felmora::AudioType::ChestDiamondEarn);
                });
        }
    }
    // Restarts the 2 seconds; the timer of an earlier showing would hide the strip too soon.
    _fadeOut.Kill();
    engine::CanvasGroup* group = canvasGroup;
    _fadeOut = engine::DelayedCall::Run(2.0f, [group] {
        if (group != nullptr)
            engine::UiTweens::Fade(group, 0.0f, 1.0f)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(engine::TweenClock::PhysicsStep)
                .SetTarget(group);
    });
}

// A count of 0 or less only shows the strip. One or two keys are banked and shown, while three or
// more are banked without the strip. In every case a full set then opens the chest panel, if that
// link is set.
void ChestKeyUI::IncrementKeyUI(int count) {
    if (count <= 0) {
        ShowChestKeyUI();
    } else {
        for (int i = 0; i < count; ++i)
            PrefManager::IncrementKeyCount();
        if (count <= 2) ShowChestKeyUI();
    }
    if (PrefManager::IsFullKey() && RunnerLinks::ShowChestPanel) RunnerLinks::ShowChestPanel();
}

// Banks the key held from this run and returns true when that leaves the set full. Without a held
// key it returns false, even if the set is already full.
bool ChestKeyUI::IncrementKey() {
    if (!isTakeKey) return false;
    isTakeKey = false;
    engine::PlayerPrefs::DeleteKey(PendingKeyPref);
    PrefManager::IncrementKeyCount();
    return PrefManager::IsFullKey();
}

// Gives up the held key without banking it. Both marks must go, or OnDestroy or the next Awake
// would bank a key already used.
void ChestKeyUI::SpendTakenKey() {
    if (!isTakeKey) return;
    isTakeKey = false;
    engine::PlayerPrefs::DeleteKey(PendingKeyPref);
}

} // namespace StudioZorvik
