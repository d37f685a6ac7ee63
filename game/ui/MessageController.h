#pragma once
// The toast: a short message that rises for half a second and goes after one second of real time.
// A new message while one shows replaces it and starts both again.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/DelayedCall.h"

#include <string>

namespace engine {
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class MessageController : public engine::Component {
public:
    engine::SceneObject* _messageGO = nullptr;
    engine::Text* _messageText = nullptr;

    void Awake() override;
    void ShowMessage(const std::string& message, const engine::RectTransform* buttonTransform);

private:
    engine::RectTransform* _messageRect = nullptr;
    engine::Vector2 _defaultMessagePos;
    engine::DelayedCallHandle _close;
};

} // namespace StudioZorvik
