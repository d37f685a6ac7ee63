/*
 * Places a single toast object, starts its upward tween and schedules its hiding. Awake stores the
 * toast's resting position, which ShowMessage uses when no button is given.
 */
#include "game/ui/MessageController.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

void MessageController::Awake() {
    if (_messageGO == nullptr) return;
    _messageRect = _messageGO->GetComponent<engine::RectTransform>();
    if (_messageRect != nullptr) _defaultMessagePos = _messageRect->AnchoredPosition();
}

void MessageController::ShowMessage(const std::string& message,
                                    const engine::RectTransform* buttonTransform) {
    if (_messageGO == nullptr) return;
    if (_messageRect == nullptr) Awake();
    // The old tween and the old hide both have to go: a hide left from a message shown 0.8 s ago
    // would close the new one after 0.2 s.
    engine::Tween::KillTarget(_messageGO);
    _close.Kill();
    if (_messageText != nullptr) _messageText->SetText(message);
    if (_messageRect != nullptr) {
        engine::Vector2 pos = _defaultMessagePos;
        // Only the height comes from the button; x stays the toast's own.
        if (buttonTransform != nullptr)
            pos = {_messageRect->AnchoredPosition().x, buttonTransform->AnchoredPosition().y};
        _messageRect->SetAnchoredPosition(pos);
    }
    _messageGO->SetActive(true);
    engine::SceneObject* toast = _messageGO;
    _close = engine::DelayedCall::Run(
        1.0f, [toast] { toast->SetActive(false); }, true);
    if (_messageRect != nullptr) {
        // From y = 300 the toast rises to 500.
        engine::UiTweens::AnchorPosY(_messageRect, _messageRect->AnchoredPosition().y + 200.0f, 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(true)
            .SetTarget(_messageGO);
    }
}

} // namespace StudioZorvik
