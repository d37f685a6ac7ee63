/*
 * Collects facts about the machine and the user's settings: memory, processor, platform name,
 * languages and the data folder. They live in one shared optional value, detected on first use or
 * by `Initialize`, and replaced as a whole by the setters. Detection reads kernel text files and
 * environment variables, and hands their contents to small parsers that work on any text passed to
 * them. A scoped object can swap in other facts and put the former ones back.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Empty until the first detection and after a reset. As a function-local static it is built on
// first use, so it also works during the start-up of other statics.
std::optional<PlatformFacts>& CurrentFacts() {
    static std::optional<PlatformFacts> facts;
    return facts;
}

// Reads to the end instead of asking for the size, since files under /proc report a size of 0. A
// file that cannot be opened gives an empty string, which the parsers turn into 0.
std::string ReadFile(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: `tolower` is undefined for negative values, which a plain char may hold
    // for non-ASCII bytes.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

struct LocaleParts {
    std::string language; // "en"
    std::string region;   // "US"
};

// "en_US.UTF-8@euro" -> {"en", "US"}; "C" and "POSIX" give nothing.
LocaleParts SplitLocale(std::string_view locale) {
    std::size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) locale = locale.substr(0, cut);
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    std::size_t sep = locale.find_first_of("_-");
    LocaleParts parts;
    // Without a separator `substr` takes the whole text, so "de" gives {"de", ""}.
    parts.language = Lower(locale.substr(0, sep));
    if (sep != std::string_view::npos) parts.region = Upper(locale.substr(sep + 1));
    // Only the language is checked. "_US" has an empty one and gives nothing at all, not a region
    // alone.
    bool letters = !parts.language.empty() &&
                   std::all_of(parts.language.begin(), parts.language.end(),
                               [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    if (!letters) return {};
    return parts;
}

// Several codes may share a name, such as "he" and the older "iw" for Hebrew.
struct LanguageName {
    const char* code;
    const char* name;
};

// ISO 639 codes to the system language names the game's language choice knows.
constexpr LanguageName Languages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// The order of the names is their priority. A variable set to an empty string counts as unset:
// with an empty LC_ALL and LANG=de_DE, the result is "de_DE".
std::optional<std::string> FirstSet(const Platform::Environment& env,
                                    std::initializer_list<const char*> names) {
    for (const char* name : names) {
        std::optional<std::string> value = env(name);
        if (value && !value->empty()) return value;
    }
    return std::nullopt;
}

// The first number after the ':' of a "name : value" line.
std::optional<double> ValueOfLine(std::string_view line) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    // `strtod` needs terminated text, hence the copy. It skips leading blanks and stops at the
    // unit, so "MemTotal:  2048 kB" gives 2048.
    std::string rest(line.substr(colon + 1));
    char* end = nullptr;
    double v = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return std::nullopt;
    return v;
}

// Passes lines without their newline, empty ones included. A last line without a newline still
// counts, while a final newline adds no extra empty line.
template <typename Fn> void ForEachLine(std::string_view text, Fn fn) {
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        fn(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

} // namespace

Platform::Environment Platform::SystemEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // The view may not be null-terminated, so it is copied for `getenv`. The result is copied
        // too, because later changes to the environment may invalidate the pointer.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

const PlatformFacts& Platform::Facts() {
    auto& facts = CurrentFacts();
    // Detection here has no folder flag; a later `Initialize` detects again and replaces these
    // facts.
    if (!facts) facts = Detect({}, SystemEnvironment());
    return *facts;
}

void Platform::SetFacts(PlatformFacts facts) {
    CurrentFacts() = std::move(facts);
}

void Platform::ResetFacts() {
    // Destroys the stored facts, so references obtained from `Facts()` must not be used
    // afterwards.
    CurrentFacts().reset();
}

// Returns the former value even when it is empty, so "not detected yet" can be restored as well.
std::optional<PlatformFacts> Platform::Exchange(std::optional<PlatformFacts> facts) {
    std::swap(CurrentFacts(), facts);
    return facts;
}

const PlatformFacts& Platform::Initialize(const std::string& dataFolderFlag) {
    SetFacts(Detect(dataFolderFlag, SystemEnvironment()));
    return Facts();
}

// Changes a copy and stores it back, detecting first if needed. Call it after `Initialize`, whose
// fresh facts do not carry over an earlier screen size.
void Platform::SetScreen(int width, int height, float dpi) {
    PlatformFacts facts = Facts();
    facts.screenWidth = width;
    facts.screenHeight = height;
    facts.screenDpi = dpi;
    SetFacts(std::move(facts));
}

bool Platform::EnsureUserDataFolder() {
    const std::string& folder = UserDataFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The check on disk decides, not the error code from creating: an existing folder is a
    // success, a plain file of that name is not.
    if (fs::is_directory(folder, ec)) return true;
    Log::Errorf("Platform: cannot create the user data folder {}", folder);
    return false;
}

PlatformFacts Platform::Detect(const std::string& dataFolderFlag, const Environment& env) {
    PlatformFacts facts;
    facts.userDataFolder = DataFolderFrom(dataFolderFlag, env);
    facts.systemMemoryMB = MemoryMBFromMeminfo(ReadFile("/proc/meminfo"));

    // The highest rated speed when the kernel tells it, else what the processor runs at now.
    std::string maxKHz = ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // A missing file leaves an empty string, which parses as 0 and selects the fallback. The
    // kernel's value is in kHz, so 3600000 becomes 3600 MHz.
    long khz = std::strtol(maxKHz.c_str(), nullptr, 10);
    facts.processorFrequencyMHz =
        khz > 0 ? static_cast<int>(khz / 1000) : FrequencyMHzFromCpuinfo(ReadFile("/proc/cpuinfo"));
    // `hardware_concurrency` may return 0 when the count is unknown.
    facts.processorCount = std::max(1u, std::thread::hardware_concurrency());

#if defined(__ANDROID__)
    facts.platformName = "Android";
#elif defined(__APPLE__)
    facts.platformName = "OSXPlayer";
#elif defined(_WIN32)
    facts.platformName = "WindowsPlayer";
#else
    facts.platformName = "Linux";
#endif

    // LC_MESSAGES affects only the language of texts. With LANG=en_US and LC_MESSAGES=de_DE, the
    // system language is German and the UI culture "de-DE", while the culture stays "en-US".
    std::string messages = FirstSet(env, {"LC_ALL", "LC_MESSAGES", "LANG"}).value_or("");
    std::string culture = FirstSet(env, {"LC_ALL", "LANG"}).value_or("");
    facts.systemLanguage = LanguageFromLocale(messages);
    facts.cultureName = CultureFromLocale(culture);
    facts.uiCultureName = CultureFromLocale(messages);
    facts.localeLanguageCode = SplitLocale(messages).language;
    return facts;
}

// The first source that is set wins: flag, own variable, XDG data home, home folder, temporary
// folder. The first two are used exactly as given; the others get a subfolder of their own.
std::string Platform::DataFolderFrom(const std::string& dataFolderFlag, const Environment& env) {
    if (!dataFolderFlag.empty()) return dataFolderFlag;
    if (auto dir = FirstSet(env, {"HR_DATA_DIR"})) return *dir;
    // XDG asks to ignore a relative data home.
    if (auto xdg = FirstSet(env, {"XDG_DATA_HOME"}); xdg && fs::path(*xdg).is_absolute())
        return (fs::path(*xdg) / "hairrunner").string();
    if (auto home = FirstSet(env, {"HOME"})) return (fs::path(*home) / ".local/share/hairrunner").string();
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    return ((ec ? fs::path("/tmp") : tmp) / "hairrunner").string();
}

// "pt_BR.UTF-8" gives "pt-BR", "de" gives "de" and "C" gives an empty string.
std::string Platform::CultureFromLocale(std::string_view locale) {
    LocaleParts parts = SplitLocale(locale);
    if (parts.language.empty()) return {};
    return parts.region.empty() ? parts.language : parts.language + "-" + parts.region;
}

std::string Platform::LanguageFromLocale(std::string_view locale) {
    LocaleParts parts = SplitLocale(locale);
    // Chinese is not in the table because its name depends on the region or script: "zh_TW" is
    // traditional, "zh_CN" simplified, and a bare "zh" stays "Chinese".
    if (parts.language == "zh") {
        if (parts.region == "TW" || parts.region == "HK" || parts.region == "MO" || parts.region == "HANT")
            return "ChineseTraditional";
        if (parts.region == "CN" || parts.region == "SG" || parts.region == "HANS")
            return "ChineseSimplified";
        return "Chinese";
    }
    for (const LanguageName& l : Languages)
        if (parts.language == l.code) return l.name;
    return "Unknown";
}

// The kernel reports kB: 2048000 becomes 2000 MB, with fractions cut off. Without a readable
// MemTotal line the result is 0.
int Platform::MemoryMBFromMeminfo(std::string_view meminfo) {
    int mb = 0;
    ForEachLine(meminfo, [&](std::string_view line) {
        if (line.rfind("MemTotal:", 0) == 0)
            if (auto kb = ValueOfLine(line)) mb = static_cast<int>(*kb / 1024.0);
    });
    return mb;
}

// Takes the fastest core, as idle ones may run slower, and rounds to the nearest MHz: 1800.0 and
// 2893.6 give 2894.
int Platform::FrequencyMHzFromCpuinfo(std::string_view cpuinfo) {
    double best = 0.0;
    ForEachLine(cpuinfo, [&](std::string_view line) {
        if (line.rfind("cpu MHz", 0) == 0)
            if (auto mhz = ValueOfLine(line)) best = std::max(best, *mhz);
    });
    return static_cast<int>(best + 0.5);
}

// Nested scopes must end in reverse order, since each one restores the facts it found when it
// began.
ScopedPlatformFacts::ScopedPlatformFacts(PlatformFacts facts)
    : previous_(Platform::Exchange(std::move(facts))) {}

ScopedPlatformFacts::~ScopedPlatformFacts() {
    Platform::Exchange(std::move(previous_));
}

} // namespace engine
