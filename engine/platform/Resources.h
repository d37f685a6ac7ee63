#pragma once
// Text resources by path relative to the assets folder ("Languages/English"). The folder is the
// HR_ASSETS_DIR environment variable when set, else the first that exists of: assets/ beside the
// executable, share/hairrunner/assets above it (the installed layout; a build tree links it to the
// source tree's assets/), and the data folder the game was built to be installed in. Code may set it.
// A path that would leave the folder (absolute, "..", a link pointing outside) is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    /// The text of a resource, or nullopt with a warning naming the path. A path without an extension
    /// also finds the file with ".txt" or ".json" added.
    static std::optional<std::string> LoadText(std::string_view relativePath);
    /// True when LoadText would find the resource (no log line).
    static bool Exists(std::string_view relativePath);

    /// The full path of a resource inside the assets folder, or nullopt when the path is refused or
    /// nothing is there.
    static std::optional<std::string> Resolve(std::string_view relativePath);

    static const std::string& AssetsFolder();
    /// The folder the search above finds (the last candidate when none exists), whatever code set.
    static std::string DefaultAssetsFolder();
    /// The folders searched when HR_ASSETS_DIR is not set, in order: the places by `executable`, then
    /// `installedFolder`.
    static std::vector<std::string> AssetsFolderCandidates(const std::string& executable,
                                                           const std::string& installedFolder);
    /// The candidates for this executable and the folder it was built to be installed in.
    static std::vector<std::string> AssetsFolderCandidates();
    /// The first candidate that is a folder, or the last when none is.
    static std::string FirstExistingFolder(const std::vector<std::string>& candidates);
    /// True when the assets folder in use exists.
    static bool AssetsFolderFound();
    /// Replaces the assets folder (tests, tools); an empty path goes back to the default.
    static void SetAssetsFolder(std::string folder);

    /// The lexical check alone: relative, no "..", no empty name, no backslash, no NUL.
    static bool IsSafeRelativePath(std::string_view relativePath);
};

} // namespace engine
