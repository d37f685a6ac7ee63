/*
 * Records level, custom and transaction events for the publisher and supplies what its requests
 * need: a body signature, a persistent user id and a language code. Event methods convert their
 * parameters to JSON and pass them straight to the recorder. The user id is created or loaded on
 * first use and then cached. Language lookup is independent of that state and works from a fixed
 * table.
 */
#include "engine/sdk/PublisherSdk.h"

#include "engine/core/Log.h"
#include "engine/platform/FileRead.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <random>
#include <regex>

namespace engine {

namespace {

// LanguageCodeFor matches an input against name or iso and returns code, which can differ from
// iso: "be" gives "BY".
struct Language {
    const char* name;
    const char* iso;
    const char* code;
};

// The codes are sent as the publisher expects them, also where a newer code exists (Hebrew, Indonesian).
constexpr std::array<Language, 40> kLanguages{{
    {"Afrikaans", "af", "AF"},  {"Arabic", "ar", "AR"},        {"Basque", "eu", "EU"},
    {"Belarusian", "be", "BY"}, {"Bulgarian", "bg", "BG"},     {"Catalan", "ca", "CA"},
    {"Chinese", "zh", "ZH"},    {"Czech", "cs", "CS"},         {"Danish", "da", "DA"},
    {"Dutch", "nl", "NL"},      {"English", "en", "EN"},       {"Estonian", "et", "ET"},
    {"Faroese", "fo", "FO"},    {"Finnish", "fi", "FI"},       {"French", "fr", "FR"},
    {"German", "de", "DE"},     {"Greek", "el", "EL"},         {"Hebrew", "he", "IW"},
    {"Hungarian", "hu", "HU"},  {"Icelandic", "is", "IS"},     {"Indonesian", "id", "IN"},
    {"Italian", "it", "IT"},    {"Japanese", "ja", "JA"},      {"Korean", "ko", "KO"},
    {"Latvian", "lv", "LV"},    {"Lithuanian", "lt", "LT"},    {"Norwegian", "no", "NO"},
    {"Polish", "pl", "PL"},     {"Portuguese", "pt", "PT"},    {"Romanian", "ro", "RO"},
    {"Russian", "ru", "RU"},    {"SerboCroatian", "sh", "SH"}, {"Slovak", "sk", "SK"},
    {"Slovenian", "sl", "SL"},  {"Spanish", "es", "ES"},       {"Swedish", "sv", "SV"},
    {"Thai", "th", "TH"},       {"Turkish", "tr", "TR"},       {"Ukrainian", "uk", "UK"},
    {"Vietnamese", "vi", "VI"},
}};

// The lambda takes unsigned char because std::tolower has undefined behaviour for negative values
// other than EOF, which a plain char could produce.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Builds a random UUID in lower-case hex, the form IsUuid accepts when UserId reads it back. If
// RAND_bytes fails, the bytes come from std::random_device instead.
std::string NewUuid() {
    std::array<unsigned char, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
        std::random_device rd;
        for (auto& x : b)
            x = static_cast<unsigned char>(rd());
    }
    // Keeps the low four bits and forces the high ones: 0xab becomes 0x4b, so the third group
    // starts with 4.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40); // version 4
    // Forces the top two bits to 10: 0xc5 becomes 0x85, so the fourth group starts with 8, 9, a or
    // b.
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80); // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        // Hyphens go in before bytes 4, 6, 8 and 10, which gives groups of 8, 4, 4, 4 and 12
        // digits, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        s.push_back(hex[b[i] >> 4]);
        s.push_back(hex[b[i] & 0x0f]);
    }
    return s;
}

bool IsUuid(const std::string& s) {
    static const std::regex re("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    return std::regex_match(s, re);
}

// Absent parameters become null, while a present but empty set becomes an object with three empty
// groups.
OrderedJson ParamsJson(const std::optional<PublisherParams>& p) {
    return p ? p->ToJson() : OrderedJson(nullptr);
}

} // namespace

OrderedJson PublisherParams::ToJson() const {
    // The three groups are created up front so that a reader finds them even when they hold
    // nothing.
    OrderedJson j = OrderedJson::object();
    j["strings"] = OrderedJson::object();
    j["ints"] = OrderedJson::object();
    j["doubles"] = OrderedJson::object();
    for (auto& [k, v] : strings.Items())
        j["strings"][k] = v;
    for (auto& [k, v] : ints.Items())
        j["ints"][k] = v;
    for (auto& [k, v] : doubles.Items())
        j["doubles"][k] = v;
    return j;
}

PublisherSdk::PublisherSdk(SdkContext& context, GameCredentials credentials, std::string systemLanguage)
    : context_(context), remoteConfig_(context), signer_(credentials.Signer()),
      systemLanguage_(std::move(systemLanguage)) {}

void PublisherSdk::LevelStarted(int level, const PublisherParams& params) {
    context_.recorder.Record("publisher", "level_started", {{"level", level}, {"params", params.ToJson()}});
}

void PublisherSdk::LevelCompleted(int level, const PublisherParams& params) {
    context_.recorder.Record("publisher", "level_completed", {{"level", level}, {"params", params.ToJson()}});
}

void PublisherSdk::LevelFailed(int level, const PublisherParams& params) {
    context_.recorder.Record("publisher", "level_failed", {{"level", level}, {"params", params.ToJson()}});
}

void PublisherSdk::CustomEvent(std::string_view name, int level,
                               const std::optional<PublisherParams>& params) {
    context_.recorder.Record("publisher", "custom_event",
                             {{"name", name}, {"level", level}, {"params", ParamsJson(params)}});
}

// Both amounts are recorded as given; they are not checked against each other.
void PublisherSdk::Transaction(std::string_view type, int level, std::int64_t amount,
                               std::int64_t finalAmount, std::string_view source) {
    context_.recorder.Record("publisher", "transaction",
                             {{"type", type},
                              {"level", level},
                              {"amount", amount},
                              {"final_amount", finalAmount},
                              {"source", source}});
}

// The result is optional, so callers must handle a body that gets no signature.
std::optional<std::string> PublisherSdk::Sign(std::string_view body) const {
    return signer_.Signature(body);
}

// Returns the cached id, else the stored one, else a new one. Without a user data folder nothing
// is read or written, and the id lasts as long as this object.
const std::string& PublisherSdk::UserId() {
    if (!userId_.empty()) return userId_;
    std::filesystem::path file = context_.userDataDir.empty()
                                     ? std::filesystem::path()
                                     : context_.userDataDir / "publisher_user_id.txt";
    if (!file.empty()) {
        const FileText read = ReadRegularFile(file, 4096);
        // Takes the first line without its line break; with no break, find returns npos and substr
        // keeps the whole text.
        const std::string stored = read.text ? read.text->substr(0, read.text->find('\n')) : std::string();
        // Text that is not a lower-case UUID is discarded, and the code below overwrites the file
        // with a new id.
        if (IsUuid(stored)) userId_ = stored;
    }
    if (userId_.empty()) {
        userId_ = NewUuid();
        if (!file.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(context_.userDataDir, ec);
            std::ofstream out(file, std::ios::trunc);
            out << userId_ << '\n';
            // A failed open or write is logged, but the new id still serves for this object's
            // lifetime.
            if (!out) Log::Errorf("Publisher: cannot store the user id in {}", file.string());
        }
    }
    return userId_;
}

// Full names are tried first, ignoring case, so "Hebrew" gives "IW". Otherwise the part before the
// first separator is looked up: "pt_BR.UTF-8" becomes "pt" and gives "PT". Unmatched or empty
// input gives "EN".
std::string PublisherSdk::LanguageCodeFor(std::string_view language) {
    std::string lower = Lower(language);
    for (const Language& l : kLanguages)
        if (lower == Lower(l.name)) return l.code;
    // A culture name: "he", "he-IL", "pt_BR.UTF-8". Chinese variants with a region or script count as the
    // simplified or traditional language, which has no code of its own.
    std::string iso = lower.substr(0, lower.find_first_of("-_.@"));
    if (iso.size() != 2) return "EN";
    // Differing lengths show that a suffix was cut off: "zh" alone goes on to "ZH", while "zh-cn"
    // has five characters against two and gives "EN".
    if (iso == "zh" && iso.size() != lower.size()) return "EN";
    // The table lists the newer iso codes, so the old ones are mapped to them first: "iw" becomes
    // "he", which gives "IW" again.
    if (iso == "iw") iso = "he";
    if (iso == "in") iso = "id";
    for (const Language& l : kLanguages)
        if (iso == l.iso) return l.code;
    return "EN";
}

void PublisherSdk::ShowPrivacySettings() {
    // Counts requests, repeated ones included; this method itself displays nothing.
    ++privacyShown_;
    context_.recorder.Record("publisher", "show_privacy_settings");
}

} // namespace engine
