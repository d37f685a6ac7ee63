/*
 * Turns the debug login code and the tap gesture from outside settings into a DebugAccess value.
 * Load gathers both texts, passes the gesture through ParseGesture, and leaves a setting unset
 * when it is absent or unusable. Current holds one shared instance that starts with neither
 * setting, so a loaded result must be assigned to it before it can accept a code.
 */
#include "game/devtools/DevBuild.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/FileRead.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace StudioZorvik {

namespace {

bool TypeOf(std::string_view name, DebugButtonClickType& out) {
    static constexpr std::pair<std::string_view, DebugButtonClickType> kNames[] = {
        {"gift", DebugButtonClickType::gift},
        {"diamond", DebugButtonClickType::diamond},
        {"bar1", DebugButtonClickType::bar1},
        {"bar2", DebugButtonClickType::bar2}};
    for (const auto& [n, t] : kNames)
        if (n == name) {
            out = t;
            return true;
        }
    return false;
}

} // namespace

bool DebugAccess::ParseGesture(std::string_view text, std::vector<DebugGestureStep>& out) {
    std::vector<DebugGestureStep> steps;
    // The loop would drop a trailing comma unnoticed, because the rest after it is empty and ends
    // the loop, so "gift:3," is refused here.
    if (!text.empty() && text.back() == ',') return false;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const std::size_t colon = part.find(':');
        if (colon == std::string_view::npos) return false;
        DebugGestureStep step;
        if (!TypeOf(part.substr(0, colon), step.type)) return false;
        const std::string_view count = part.substr(colon + 1);
        // The number must fill the whole part: "gift:3x" stops early at the x, "gift:" has no
        // digits, and an overflowing count sets ec. Spaces aren't skipped either, so "gift: 3"
        // fails.
        auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), step.taps);
        if (ec != std::errc() || ptr != count.data() + count.size() || step.taps < 1 || step.taps > 20)
            return false;
        for (const DebugGestureStep& s : steps)
            if (s.type == step.type) return false; // each area once
        steps.push_back(step);
    }
    if (steps.empty()) return false;
    // Assigned only after every step passed, so a failed parse leaves the caller's list untouched.
    out = std::move(steps);
    return true;
}

DebugAccess DebugAccess::Load(const std::filesystem::path& configDir) {
    DebugAccess access;
    std::string code, gesture;
    if (const char* env = std::getenv("HR_DEBUG_ACCESS_CODE")) code = env;
    if (const char* env = std::getenv("HR_DEBUG_GESTURE")) gesture = env;
    // Each setting falls back separately, so a code from the environment can pair with a gesture
    // from the file. A variable set to empty counts as absent.
    if ((code.empty() || gesture.empty()) && !configDir.empty()) {
        const std::filesystem::path file = configDir / "credentials.json";
        const engine::FileText read = engine::ReadRegularFile(file, engine::kMaxSettingsFileBytes);
        if (read.text) {
            const nlohmann::json j = engine::json::Parse(*read.text, file.string());
            if (j.is_object()) {
                if (code.empty() && j.contains("debug_access_code") && j["debug_access_code"].is_string())
                    code = j["debug_access_code"].get<std::string>();
                if (gesture.empty() && j.contains("debug_gesture") && j["debug_gesture"].is_string())
                    gesture = j["debug_gesture"].get<std::string>();
            }
        }
    }
    if (!code.empty()) access.SetCode(std::move(code));
    if (!gesture.empty()) {
        std::vector<DebugGestureStep> steps;
        // A bad gesture leaves the code in force, and the warning omits the text itself.
        if (ParseGesture(gesture, steps))
            access.SetGesture(std::move(steps));
        else
            engine::Log::Warning(
                "debug tools: the debug gesture setting is not readable; the gesture is off");
    }
    std::fill(code.begin(), code.end(), '\0');
    return access;
}

DebugAccess& DebugAccess::Current() {
    static DebugAccess current;
    return current;
}

} // namespace StudioZorvik
