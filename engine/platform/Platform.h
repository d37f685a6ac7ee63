#pragma once
// Facts about the device and the application: the user data folder, memory, processor, screen,
// platform name, system language and culture. Detected once from the system; everything can be
// replaced through PlatformFacts (tests, the command line, the window backend for the screen).
// Read and set from the main thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PlatformFacts {
    /// Where the game writes: preferences, logs, the SDK stand-ins' files.
    std::string userDataFolder;
    int systemMemoryMB = 0;
    int processorFrequencyMHz = 0;
    int processorCount = 1;
    int screenWidth = 720;
    int screenHeight = 1280;
    float screenDpi = 326.0f;
    /// "Linux", "Android", "IPhonePlayer", "WindowsPlayer", "OSXPlayer".
    std::string platformName = "Linux";
    /// The system language by its English name ("English", "French", "ChineseSimplified", ...) or "Unknown".
    std::string systemLanguage = "Unknown";
    /// Culture names in the "en-US" form; empty is the invariant culture.
    std::string cultureName;
    std::string uiCultureName;
    /// The two-letter code of the system locale's language ("en"); empty when none.
    std::string localeLanguageCode;
};

class Platform {
public:
    /// Looks up an environment variable; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(std::string_view)>;
    static Environment SystemEnvironment();

    /// The current facts: those set last, else detected from the system on first use.
    static const PlatformFacts& Facts();
    static void SetFacts(PlatformFacts facts);
    /// Forgets the set facts; the next read detects again.
    static void ResetFacts();
    /// Detects the facts and makes them current; dataFolderFlag is the command line's value (may be empty).
    static const PlatformFacts& Initialize(const std::string& dataFolderFlag = {});
    /// The window backend reports the real screen.
    static void SetScreen(int width, int height, float dpi);

    static const std::string& UserDataFolder() { return Facts().userDataFolder; }
    /// Creates the user data folder when missing; false (with an error line) when that is impossible.
    static bool EnsureUserDataFolder();
    static int SystemMemoryMB() { return Facts().systemMemoryMB; }
    static int ProcessorFrequencyMHz() { return Facts().processorFrequencyMHz; }
    static int ScreenWidth() { return Facts().screenWidth; }
    static int ScreenHeight() { return Facts().screenHeight; }
    static float ScreenDpi() { return Facts().screenDpi; }
    static const std::string& PlatformName() { return Facts().platformName; }
    static const std::string& SystemLanguage() { return Facts().systemLanguage; }
    static const std::string& CultureName() { return Facts().cultureName; }
    static const std::string& UICultureName() { return Facts().uiCultureName; }

    /// Everything the system tells, read through env and the /proc files.
    static PlatformFacts Detect(const std::string& dataFolderFlag, const Environment& env);

    /// The user data folder: the flag, else HR_DATA_DIR, else $XDG_DATA_HOME/hairrunner, else
    /// $HOME/.local/share/hairrunner, else a folder in the temporary folder.
    static std::string DataFolderFrom(const std::string& dataFolderFlag, const Environment& env);
    /// "en_US.UTF-8" -> "en-US"; "C", "POSIX" and empty give the invariant culture "".
    static std::string CultureFromLocale(std::string_view locale);
    /// "en_US.UTF-8" -> "English"; "zh_TW" -> "ChineseTraditional"; unknown languages give "Unknown".
    static std::string LanguageFromLocale(std::string_view locale);
    /// Total memory in MB from the text of /proc/meminfo; 0 when it does not say.
    static int MemoryMBFromMeminfo(std::string_view meminfo);
    /// The processor's speed in MHz from /proc/cpuinfo (the highest "cpu MHz" line); 0 when none.
    static int FrequencyMHzFromCpuinfo(std::string_view cpuinfo);

private:
    friend class ScopedPlatformFacts;
    static std::optional<PlatformFacts> Exchange(std::optional<PlatformFacts> facts);
};

/// Puts facts in place for a scope and restores the previous ones after (tests).
class ScopedPlatformFacts {
public:
    explicit ScopedPlatformFacts(PlatformFacts facts);
    ~ScopedPlatformFacts();
    ScopedPlatformFacts(const ScopedPlatformFacts&) = delete;
    ScopedPlatformFacts& operator=(const ScopedPlatformFacts&) = delete;

private:
    std::optional<PlatformFacts> previous_;
};

} // namespace engine
