#pragma once
// The one way the game reads a whole file from outside the assets it ships with (settings, remote
// values, credentials, developer files) and from the assets folder: only a regular file is read, and
// only up to a size cap. A device (/dev/zero), a FIFO, a socket or a folder is refused at once without
// blocking (the file is opened non-blocking and checked after it is open, so a name swapped for a FIFO
// in between cannot stall the caller), and so is a file larger than the cap.
//
//     engine::FileText read = engine::ReadRegularFile(path, engine::kMaxSettingsFileBytes);
//     if (read.text) Use(*read.text);
//     else if (!read.missing) Log::Errorf("{}: {}", path, read.error);

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Settings, remote values, credentials and other small files the game reads from the data folder.
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{4} << 20;
/// A file of the assets folder (the largest scene is a few megabytes).
inline constexpr std::size_t kMaxAssetFileBytes = std::size_t{64} << 20;

struct FileText {
    std::optional<std::string> text;
    bool missing = false; // nothing of that name: for an optional file no error at all
    std::string error;    // why the file was not read, when it was not and is not missing
};

FileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace engine
