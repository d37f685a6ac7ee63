/*
 * Turns optional text fields into numbers and flags, and puts animator parameters back to their
 * defaults. The converters hand the parsing to RemoteStore and supply a fallback when it yields
 * nothing, logging only when text was present but unreadable.
 */
#include "game/core/Extensions.h"

#include "game/core/RemoteStore.h"
#include "game/framework/ZorvikLogger.h"

#include "engine/render/Animator.h"

namespace StudioZorvik {

void Extensions::LogWrongValue(std::string_view message) {
    std::string line = "ERROR! Wrong Value Type, Please check remote config value. \n Exception : ";
    line += message;
    ZorvikLogger::ErrorLog(line, LogEnvironment::Development);
}

void Extensions::LogWrongAmount(std::string_view message) {
    std::string line = "ERROR! Wrong Amount Type, Please check remote config value. \n Exception : ";
    line += message;
    ZorvikLogger::ErrorLog(line, LogEnvironment::Development);
}

int Extensions::ConvertInt(std::optional<std::string_view> text) {
    // Absent text is silent, unlike a bad one: no text gives 0 without a log line, "abc" gives 1
    // with one.
    if (!text) return 0;
    if (auto value = RemoteStore::ParseInt(*text)) return *value;
    LogWrongAmount("Input string '" + std::string(*text) + "' was not in a correct format.");
    return 1;
}

bool Extensions::ConvertBool(std::optional<std::string_view> text) {
    // The result alone cannot tell absent, bad and "False" apart; only the log line marks the bad
    // one.
    if (!text) return false;
    if (auto value = RemoteStore::ParseBool(*text)) return *value;
    LogWrongValue("String '" + std::string(*text) + "' was not recognized as a valid Boolean.");
    return false;
}

void Extensions::ResetParameters(engine::Animator* animator) {
    if (!animator) return;
    using Type = engine::AnimatorControllerParameterType;
    // Each parameter is addressed by its hash and written with the setter of its own type, so a
    // new value type needs its own case here.
    for (const engine::AnimatorControllerParameter& p : animator->Parameters()) {
        switch (p.type) {
        case Type::Float:
            animator->SetFloat(p.nameHash, p.defaultFloat);
            break;
        case Type::Int:
            animator->SetInteger(p.nameHash, p.defaultInt);
            break;
        case Type::Bool:
            animator->SetBool(p.nameHash, p.defaultBool);
            break;
        case Type::Trigger:
            break;
        }
    }
}

} // namespace StudioZorvik
