#pragma once
// A handler for the game's static events that calls a member of a scene component only while the
// component lives. Screens that start hidden never wake, so nothing tells them to leave a static event
// when their scene goes: the handler stays, but calls nothing. Keep the handler to remove it again.

#include "game/framework/ZorvikAction.h"

#include "engine/core/Ref.h"

namespace StudioZorvik {

template <class T, class... Args>
ZorvikHandler<Args...> GuardedHandler(T* self, void (T::*member)(Args...), const char* name) {
    engine::Ref<T> ref(self);
    return ZorvikHandler<Args...>(
        [ref, member](Args... args) {
            if (ref) (ref.Get()->*member)(args...);
        },
        name);
}

} // namespace StudioZorvik
