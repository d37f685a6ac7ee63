/*
 * Filters messages by environment, colours them by type and hands them to the engine's information
 * log. The warning, error and special variants all go through Log, so one filter covers them. The
 * development switch is static state shared by all callers, and it starts off.
 */
#include "game/framework/ZorvikLogger.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace StudioZorvik {

bool ZorvikLogger::Passes(LogEnvironment environment) {
    switch (environment) {
    case LogEnvironment::Production:
        return true;
    case LogEnvironment::Development:
        return _isDevelopmentLogsActive;
    default:
        return false;
    }
}

std::string ZorvikLogger::SetMessageColor(std::string_view message, LogType logType) {
    const char* color = nullptr;
    switch (logType) {
    case LogType::Warning:
        color = "yellow";
        break;
    case LogType::Error:
        color = "red";
        break;
    case LogType::Event:
        color = "magenta";
        break;
    case LogType::Special:
        color = "lime";
        break;
    default:
        // Log, Undefined and unlisted types stay uncoloured.
        return std::string(message);
    }
    // The message is a format argument, so braces inside it are printed as they are.
    return fmt::format("<color={0}>{1}</color>", color, message);
}

void ZorvikLogger::Log(std::string_view message, LogEnvironment environment, LogType logType) {
    // Dropped before any formatting.
    if (!Passes(environment)) return;
    // Warnings and errors go out at Info level too; the colour tag alone marks them.
    engine::Log::Info(SetMessageColor(message, logType));
}

void ZorvikLogger::WarningLog(std::string_view message, LogEnvironment environment) {
    Log(message, environment, LogType::Warning);
}

void ZorvikLogger::ErrorLog(std::string_view message, LogEnvironment environment) {
    Log(message, environment, LogType::Error);
}

void ZorvikLogger::SpecialLog(std::string_view message, LogEnvironment environment) {
    Log(message, environment, LogType::Special);
}

void ZorvikLogger::ActivateDevelopmentLogs(bool active) {
    _isDevelopmentLogsActive = active;
}

} // namespace StudioZorvik
