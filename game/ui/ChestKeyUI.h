#pragma once
// The HUD strip of chest-key slots. It slides in when a key is picked up in a run or granted as a
// reward, fills the slots up to the stored count, fades the new key in with a particle and a sound,
// and fades out. It owns the run's key (`IsTakeKey`): picked up and not yet stored or spent.
//
// The run's key is also written down as "PendingChestKey" the moment it is picked up, so a key taken in
// a run whose level never ended is banked when the app closes (the strip goes with the scene) or at the
// next start; banking and spending both clear the mark, so a key is never lost and never counted twice.

#include "game/framework/Singleton.h"

#include "engine/core/Math.h"
#include "engine/routine/DelayedCall.h"

namespace engine {
class CanvasGroup;
class Collider;
class RectTransform;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

class ChestKeyUI : public ::Singleton<ChestKeyUI> {
public:
    static constexpr const char* PendingKeyPref = "PendingChestKey";
    static constexpr float SlideDistance = 150.0f;

    engine::SceneObject* backGround = nullptr;
    engine::SceneObject* allKeys = nullptr;

    bool IsTakeKey() const { return isTakeKey; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnPlayerCollectedChestKey(engine::Collider* collider);
    void StartKey();
    void ShowChestKeyUI();
    void IncrementKeyUI(int count);
    /// Banks the run's key at the next-level step: true when the store then holds a full set.
    bool IncrementKey();
    /// The chest room used its first key: the run's key is spent there, not stored.
    void SpendTakenKey();
    void CloseAllKey();

    /// A key of an earlier run that was neither banked nor spent goes into the store (start-up).
    static void BankPendingKey();

private:
    void Show(int newSlot);
    engine::SceneObject* FilledImage(int slot) const;
    int SlotCount() const;

    bool isTakeKey = false;
    engine::Vector2 initialPos{0, 0};
    engine::RectTransform* rectTransform = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::DelayedCallHandle _fadeOut;
};

} // namespace StudioZorvik
