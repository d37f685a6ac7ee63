#pragma once
// Text resources by path relative to the assets folder ("Languages/English"). The folder is the
// HR_ASSETS_DIR environment variable, else the source tree's assets/ folder, unless set in code.
// A path that would leave the folder (absolute, "..", a link pointing outside) is refused.

#include <optional>
#include <string>
#include <string_view>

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
    /// Replaces the assets folder (tests, tools); an empty path goes back to the default.
    static void SetAssetsFolder(std::string folder);

    /// The lexical check alone: relative, no "..", no empty name, no backslash, no NUL.
    static bool IsSafeRelativePath(std::string_view relativePath);
};

} // namespace engine
