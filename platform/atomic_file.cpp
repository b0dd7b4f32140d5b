#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {

namespace {

std::string Describe(const char* step, const std::filesystem::path& path)
{
    return std::string(step) + " \"" + path.string() + "\": " + std::strerror(errno);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         std::string& error)
{
    std::filesystem::path temp = path;
    temp += ".tmp-XXXXXX";
    std::string pattern = temp.string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = Describe("cannot create a temporary file beside", path);
        return false;
    }
    auto fail = [&](const char* step) {
        error = Describe(step, path);
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    };
    const std::byte* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The user's files keep the usual permissions, not mkstemp's 0600.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::fsync(fd) != 0)
        return fail("cannot flush");
    if (::close(fd) != 0) {
        error = Describe("cannot close", path);
        ::unlink(pattern.c_str());
        return false;
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        error = Describe("cannot replace", path);
        ::unlink(pattern.c_str());
        return false;
    }
    return true;
}

}  // namespace vt
