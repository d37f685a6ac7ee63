#pragma once
// Keyboard keys the engine knows. The window backend maps its own key codes onto these.

#include <string_view>

namespace engine {

enum class Key {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    BackQuote,
    Count
};

inline constexpr int KeyCount = static_cast<int>(Key::Count);

/// A readable name ("A", "Space", "LeftArrow"), for logs and key bindings in data.
std::string_view KeyName(Key key);
/// The key of a name given by KeyName; Key::None for an unknown name.
Key KeyFromName(std::string_view name);

} // namespace engine
