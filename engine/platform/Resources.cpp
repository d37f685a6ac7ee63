/*
 * Turns a relative resource name into a regular file under one assets folder and reads its text.
 * Lookup, existence check and loading share one search, which tests the name first as text and
 * then on disk with links followed, so a file has to pass both. The folder is a single string for
 * the whole process, chosen on first use from the environment or a list of candidates. Replacing
 * it affects the lookups that come after.
 */
#include "engine/platform/Resources.h"

#include "engine/core/Log.h"
#include "engine/platform/FileRead.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

#ifndef HR_INSTALLED_ASSETS_DIR
#define HR_INSTALLED_ASSETS_DIR "/usr/local/share/hairrunner/assets"
#endif

// The static inside the function delays the default search until the first call. It returns a
// non-const reference because SetAssetsFolder assigns through it.
std::string& Folder() {
    static std::string folder = Resources::DefaultAssetsFolder();
    return folder;
}

constexpr const char* TextExtensions[] = {".txt", ".json"};

// True when the real location of path (links followed) is inside root.
bool StaysInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // Both sides are resolved, since the assets folder may itself be reached through a link and an
    // unresolved root would then match nothing.
    fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // Compares whole path components, not characters: root /a/assets contains /a/assets/x.txt but
    // not /a/assets2/x.txt, where the mismatch comes before the root is used up.
    auto [rootEnd, pathIt] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    return rootEnd == realRoot.end();
}

std::optional<std::string> Find(std::string_view relativePath) {
    if (!Resources::IsSafeRelativePath(relativePath)) return std::nullopt;
    fs::path root(Resources::AssetsFolder());
    fs::path base = root / fs::path(std::string(relativePath));
    std::error_code ec;
    // Runs for each name tried, because the file with an added extension can be a link of its own.
    // An error from the file system counts as not found.
    auto usable = [&](const fs::path& p) { return fs::is_regular_file(p, ec) && StaysInside(root, p); };
    if (usable(base)) return base.string();
    // The exact name wins. "Languages/English" is tried as it stands, then with ".txt", then with
    // ".json"; a name that already has an extension gets no second try.
    if (!base.has_extension())
        for (const char* ext : TextExtensions) {
            fs::path withExt = base;
            withExt += ext;
            if (usable(withExt)) return withExt.string();
        }
    return std::nullopt;
}

} // namespace

bool Resources::IsSafeRelativePath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/') return false;
    if (relativePath.find('\\') != std::string_view::npos ||
        relativePath.find('\0') != std::string_view::npos)
        return false;
    // Each name between slashes must be a real name: not empty, not "." or "..".
    std::size_t start = 0;
    // The <= lets the loop see the empty name after a trailing slash: for "a/" start reaches 2,
    // equal to the size, and the path is refused.
    while (start <= relativePath.size()) {
        std::size_t end = relativePath.find('/', start);
        if (end == std::string_view::npos) end = relativePath.size();
        std::string_view name = relativePath.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") return false;
        start = end + 1;
    }
    // A drive letter or a root name on systems that have them.
    return !fs::path(std::string(relativePath)).has_root_name();
}

std::optional<std::string> Resources::Resolve(std::string_view relativePath) {
    return Find(relativePath);
}

bool Resources::Exists(std::string_view relativePath) {
    return Find(relativePath).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view relativePath) {
    // Find makes the same check, but doing it here first gives a refused path its own warning
    // instead of "no text resource".
    if (!IsSafeRelativePath(relativePath)) {
        Log::Warningf("Resources: refused the path \"{}\" (it must stay inside the assets folder)",
                      relativePath);
        return std::nullopt;
    }
    std::optional<std::string> file = Find(relativePath);
    if (!file) {
        Log::Warningf("Resources: no text resource \"{}\" in {}", relativePath, AssetsFolder());
        return std::nullopt;
    }
    FileText read = ReadRegularFile(*file, kMaxAssetFileBytes);
    if (!read.text) {
        Log::Warningf("Resources: cannot read the text resource \"{}\" ({}: {})", relativePath, *file,
                      read.error);
        return std::nullopt;
    }
    return std::move(read.text);
}

std::vector<std::string> Resources::AssetsFolderCandidates(const std::string& executable,
                                                           const std::string& installedFolder) {
    std::vector<std::string> candidates;
    if (!executable.empty()) {
        // For /opt/game/bin/run this gives /opt/game/bin/assets, then
        // /opt/game/share/hairrunner/assets.
        const fs::path dir = fs::path(executable).parent_path();
        candidates.push_back((dir / "assets").string());
        candidates.push_back((dir.parent_path() / "share" / "hairrunner" / "assets").string());
    }
    if (!installedFolder.empty()) candidates.push_back(installedFolder);
    return candidates;
}

std::string Resources::FirstExistingFolder(const std::vector<std::string>& candidates) {
    std::error_code ec;
    for (const std::string& folder : candidates)
        if (fs::is_directory(folder, ec)) return folder;
    return candidates.empty() ? std::string() : candidates.back();
}

std::vector<std::string> Resources::AssetsFolderCandidates() {
    std::error_code ec;
    // The link names the running binary, so the result does not depend on the working directory.
    // If it cannot be read, the empty string leaves just the installed folder as a candidate.
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    return AssetsFolderCandidates(ec ? std::string() : executable.string(), HR_INSTALLED_ASSETS_DIR);
}

std::string Resources::DefaultAssetsFolder() {
    // Set by hand (tests, a modded copy of the data): taken as it is, found or not.
    if (const char* env = std::getenv("HR_ASSETS_DIR"); env != nullptr && *env != '\0') return env;
    return FirstExistingFolder(AssetsFolderCandidates());
}

bool Resources::AssetsFolderFound() {
    std::error_code ec;
    return fs::is_directory(AssetsFolder(), ec);
}

const std::string& Resources::AssetsFolder() {
    return Folder();
}

void Resources::SetAssetsFolder(std::string folder) {
    // An empty path runs the whole search again, HR_ASSETS_DIR included, so it can give a
    // different folder than the first time.
    Folder() = folder.empty() ? DefaultAssetsFolder() : std::move(folder);
}

} // namespace engine
