#pragma once
// A named handler made of a callable, for subscribing lambdas to the game's events.

#include "game/framework/ZorvikAction.h"

#include <utility>

namespace StudioZorvik {

template <class... Args, class F> ZorvikHandler<Args...> ShopHandler(const char* name, F&& callable) {
    return ZorvikHandler<Args...>(std::forward<F>(callable), name);
}

} // namespace StudioZorvik
