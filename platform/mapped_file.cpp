/*
 * Opens a regular file, maps all of it read-only and keeps the descriptor open beside the mapping.
 * Open makes the system calls that can fail before it builds the object, so a constructed
 * MappedFile holds an open descriptor, plus a mapping unless the file was empty. ReadAt goes
 * through the descriptor and not the mapping; the destructor releases both.
 */
#include "platform/mapped_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {

std::unique_ptr<MappedFile> MappedFile::Open(const std::filesystem::path& path, std::string& error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // The message is taken before close, which may overwrite errno.
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return nullptr;
    }
    auto size = static_cast<std::uint64_t>(info.st_size);
    const std::byte* data = nullptr;
    // mmap refuses a length of zero, so an empty file keeps a null pointer, which the destructor
    // tests before munmap.
    if (size != 0) {
        void* p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            error = std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        data = static_cast<const std::byte*>(p);
    }
    return std::make_unique<MappedFile>(Key{}, path, fd, data, size);
}

MappedFile::MappedFile(Key, std::filesystem::path path, int descriptor, const std::byte* data,
                       std::uint64_t size)
    : m_path(std::move(path)), m_descriptor(descriptor), m_data(data), m_size(size)
{
}

MappedFile::~MappedFile()
{
    if (m_data != nullptr)
        ::munmap(const_cast<std::byte*>(m_data), static_cast<std::size_t>(m_size));
    ::close(m_descriptor);
}

std::optional<std::size_t> MappedFile::ReadAt(std::uint64_t offset, std::span<std::byte> out) const
{
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::pread(m_descriptor, out.data() + done, out.size() - done,
                            static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        // End of file: asking for 10 bytes at offset 95 of a 100-byte file returns 5.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace vt
