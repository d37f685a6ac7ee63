#pragma once
// The game's diagnostic writer: every message carries an environment that decides whether it is
// written at all, and a type that decides its colour in the console.

#include "game/framework/EnumNames.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace StudioZorvik {

ZORVIK_ENUM(LogEnvironment, std::uint8_t, Undefined = 0, Development = 1, Production = 2);
ZORVIK_ENUM(LogType, std::uint8_t, Undefined = 0, Log = 1, Warning = 2, Error = 3, Event = 4, Special = 5);

class ZorvikLogger {
public:
    ZorvikLogger() = delete;

    /// Writes the message to the engine's information log when its environment passes:
    /// Production always, Development only while development logs are on, anything else never.
    static void Log(std::string_view message, LogEnvironment environment = LogEnvironment::Development,
                    LogType logType = LogType::Log);
    static void WarningLog(std::string_view message,
                           LogEnvironment environment = LogEnvironment::Development);
    static void ErrorLog(std::string_view message, LogEnvironment environment = LogEnvironment::Development);
    static void SpecialLog(std::string_view message,
                           LogEnvironment environment = LogEnvironment::Development);

    static void ActivateDevelopmentLogs(bool active);
    static bool IsDevelopmentLogsActive() { return _isDevelopmentLogsActive; }

private:
    static std::string SetMessageColor(std::string_view message, LogType logType);
    static bool Passes(LogEnvironment environment);

    static inline bool _isDevelopmentLogsActive = false;
};

} // namespace StudioZorvik
