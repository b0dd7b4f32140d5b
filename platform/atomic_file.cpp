#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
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

// The process's file-creation mask, without changing it: the kernel shows it
// in the process's status. Only where it does not (kernels before 4.7) is it
// read the old way, by setting and restoring it.
mode_t ReadFileCreationMask()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr)
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Read while the program starts, before any thread of its own or of a
// library runs: setting and restoring the mask later would let a file that
// another thread creates meanwhile come out with no mask at all.
const mode_t kFileCreationMask = ReadFileCreationMask();

// The folder's entries (the rename) on disk.
bool FlushFolder(const std::filesystem::path& path)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file system that cannot flush a folder (EINVAL) keeps its entries by
    // other means.
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return flushed;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         std::string& error)
{
    std::filesystem::path temp = path;
    temp += ".tmp-XXXXXX";
    std::string pattern = temp.string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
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
    ::fchmod(fd, 0666 & ~kFileCreationMask);
    // The data reaches the disk before the name does: a power loss after the
    // rename must not leave the name on an empty or half-written file.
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
    // Until the folder is flushed, a power loss may bring back the old entry,
    // or none at all.
    if (!FlushFolder(path)) {
        error = Describe("cannot flush the folder of", path) +
                "; the new file replaced the old one but may not survive a power loss";
        return false;
    }
    return true;
}

}  // namespace vt
