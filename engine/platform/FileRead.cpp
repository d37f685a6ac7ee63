/*
 * Reads a whole regular file into memory under a size cap, with plain POSIX calls. The type and
 * size are checked on the open descriptor, then a loop reads until end of file, and the text is
 * handed over only if no step failed. Failures come back in the result rather than as exceptions.
 */
#include "engine/platform/FileRead.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

FileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileText result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // `ENOTDIR` counts as missing too: a parent in the path is a file, so nothing can exist
        // below it. The error text is filled in as well, so check `missing` first.
        result.missing = errno == ENOENT || errno == ENOTDIR;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = "not a regular file";
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result.error = fmt::format("larger than {} bytes", maxBytes);
    } else {
        // Read to the cap and one byte more: a file that grows past the cap while read is refused too.
        std::string text;
        // The spare byte lets an unchanged file reach its end without growing the buffer: 100
        // bytes fill 100 of 101, and the next read returns 0.
        text.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t have = 0;
        for (;;) {
            if (have == text.size()) {
                // A full buffer larger than the cap already proves that the file is too big.
                if (text.size() > maxBytes) break;
                text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
            }
            const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.error = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
        }
        if (result.error.empty()) {
            if (have > maxBytes) {
                result.error = fmt::format("larger than {} bytes", maxBytes);
            } else {
                text.resize(have);
                result.text = std::move(text);
            }
        }
    }
    ::close(fd);
    return result;
}

} // namespace engine
