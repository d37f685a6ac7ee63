#pragma once
// The development build switch and the debug access settings. The developer tools (the level editor,
// the debug panels, the hidden tap gesture) act only while the game was started with `--dev`.
//
// The debug access code and the tap gesture are never part of the repository: they are read from the
// environment (HR_DEBUG_ACCESS_CODE, HR_DEBUG_GESTURE) or from "credentials.json" in the user's config
// folder ({"debug_access_code": ..., "debug_gesture": "gift:3,diamond:2,bar1:2,bar2:3"}). Without a code
// the debug login stays off; without a gesture the tap areas open nothing. The code is compared in
// constant time and never logged or shown.

#include "engine/net/Secret.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StudioZorvik {

enum class DebugButtonClickType { gift = 0, diamond = 1, bar1 = 2, bar2 = 3 };

class DevBuild {
public:
    DevBuild() = delete;
    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }

private:
    static inline bool enabled_ = false;
};

/// One step of the tap gesture: the area and how many taps it takes.
struct DebugGestureStep {
    DebugButtonClickType type = DebugButtonClickType::gift;
    int taps = 0;
};

class DebugAccess {
public:
    /// Environment first, then the config folder's file.
    static DebugAccess Load(const std::filesystem::path& configDir);
    /// Parses "gift:3,diamond:2"; false (and nothing kept) on any bad step.
    static bool ParseGesture(std::string_view text, std::vector<DebugGestureStep>& out);

    /// The login's code matches (constant time); always false without a configured code.
    bool CheckCode(std::string_view typed) const { return code_.IsSet() && code_.Equals(typed); }
    bool HasCode() const { return code_.IsSet(); }
    const std::vector<DebugGestureStep>& Gesture() const { return gesture_; }

    void SetCode(std::string code) { code_ = engine::Secret(std::move(code)); }
    void SetGesture(std::vector<DebugGestureStep> gesture) { gesture_ = std::move(gesture); }

    /// The settings the running game uses (loaded at boot by the debug tools).
    static DebugAccess& Current();

private:
    engine::Secret code_;
    std::vector<DebugGestureStep> gesture_;
};

} // namespace StudioZorvik
