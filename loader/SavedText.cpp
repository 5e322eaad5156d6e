/*
 * Serves byte ranges of a text held either as a view in memory or as an open file read through
 * `pread` into one reused block. `Window` slices the view directly, or refills the block when the
 * requested range lies outside it and shrinks `size` when the file yields fewer bytes. Moves hand
 * over the descriptor, and the destructor closes it.
 */
#include "loader/SavedText.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <unistd.h>

namespace {

// What one read from the file brings in at least.
constexpr std::size_t kBlockBytes = std::size_t(1) << 16;

}  // namespace

SavedText::~SavedText() { Close(); }

SavedText::SavedText(SavedText&& other) noexcept { *this = std::move(other); }

SavedText& SavedText::operator=(SavedText&& other) noexcept
{
    if (this != &other) {
        // Closes this object's own descriptor before taking the other's.
        Close();
        memory = other.memory;
        // Leaves `other.fd` at -1, so its `Close` will not close the taken file.
        fd = std::exchange(other.fd, -1);
        size = std::exchange(other.size, 0);
        block = std::move(other.block);
        block_start = other.block_start;
        block_size = std::exchange(other.block_size, 0);
        other.memory = std::string_view();
    }
    return *this;
}

void SavedText::Close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

SavedText SavedText::InMemory(std::string_view text)
{
    SavedText saved;
    saved.memory = text;
    saved.size = text.size();
    return saved;
}

SavedText SavedText::FromFile(int fd, std::size_t size)
{
    SavedText saved;
    saved.fd = fd;
    saved.size = size;
    return saved;
}

std::string_view SavedText::Window(std::size_t offset, std::size_t length)
{
    if (offset >= size)
        return std::string_view();
    length = std::min(length, size - offset);
    if (fd < 0)
        return memory.substr(offset, length);
    // Example: block covers 0..65536, request offset 65000 length 1000 ends at 66000, so the block
    // is refilled from 65000.
    if (offset < block_start || offset + length > block_start + block_size) {
        // At least `kBlockBytes`, so that later nearby requests fall inside the block, but never
        // past `size`.
        const std::size_t wanted = std::min(std::max(length, kBlockBytes), size - offset);
        if (block.size() < wanted)
            block.resize(wanted);
        std::size_t got = 0;
        while (got < wanted) {
            const ssize_t n = ::pread(fd, block.data() + got, wanted - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means end of file, and a negative value is a read error; both stop the fill.
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        block_start = offset;
        block_size = got;
        // Fewer bytes than the file had: it was shortened (or cannot be
        // read any more), and the text ends here now.
        if (got < wanted)
            size = offset + got;
        length = std::min(length, got);
    }
    return std::string_view(block.data() + (offset - block_start), length);
}
