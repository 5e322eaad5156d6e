#include "driver/OutputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = std::size_t(1) << 20;

// Writes all `size` bytes, resuming after interruptions and short writes.
bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

OutputFile::~OutputFile()
{
    if (fd >= 0)
        Close();
}

bool OutputFile::Open(const std::string& path)
{
    // The buffer comes first: running out of memory must not leave the
    // file truncated.
    buffer.resize(kBufferSize);
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    setp(buffer.data(), buffer.data() + buffer.size());
    return true;
}

bool OutputFile::Close()
{
    bool ok = Drain() && !failed;
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    fd = -1;
    return ok;
}

bool OutputFile::Drain()
{
    if (fd < 0)
        return false;
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    if (pending > 0 && !WriteAll(fd, pbase(), pending))
        failed = true;
    setp(buffer.data(), buffer.data() + buffer.size());
    return !failed;
}

OutputFile::int_type OutputFile::overflow(int_type c)
{
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize OutputFile::xsputn(const char* bytes, std::streamsize count)
{
    const auto size = static_cast<std::size_t>(count);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), bytes, size);
        pbump(static_cast<int>(count));
        return count;
    }
    if (!Drain())
        return 0;
    if (size >= buffer.size()) {
        // Too large to buffer: straight to the file.
        if (!WriteAll(fd, bytes, size)) {
            failed = true;
            return 0;
        }
        return count;
    }
    std::memcpy(pptr(), bytes, size);
    pbump(static_cast<int>(count));
    return count;
}

int OutputFile::sync() { return Drain() ? 0 : -1; }
