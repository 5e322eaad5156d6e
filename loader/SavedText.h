#ifndef LOADER_SAVEDTEXT_H
#define LOADER_SAVEDTEXT_H

#include <cstddef>
#include <string_view>
#include <vector>

// The catalog's text as it was saved, in UTF-8, where diagnostics count
// their places and find the lines they show: held in memory where the
// loader decoded the file or expanded its entities, and otherwise read from
// the file itself, a window at a time, when a diagnostic asks. The file is
// never mapped: one shortened by another program after it was read only
// ends sooner here, where a mapping would fault.
class SavedText {
public:
    SavedText() = default;
    ~SavedText();
    SavedText(SavedText&& other) noexcept;
    SavedText& operator=(SavedText&& other) noexcept;
    SavedText(const SavedText&) = delete;
    SavedText& operator=(const SavedText&) = delete;

    // The text held in `text`, which must outlive the use.
    static SavedText InMemory(std::string_view text);
    // The `size` bytes of the open file `fd`, which this takes and closes.
    static SavedText FromFile(int fd, std::size_t size);

    // How long the text is: what the file measured when it was read, less
    // if it has been found shorter since.
    std::size_t Size() const { return size; }

    // The bytes from `offset`, `length` of them or as many as the text
    // still has; valid until the next call.
    std::string_view Window(std::size_t offset, std::size_t length);

private:
    void Close();

    std::string_view memory;
    int fd = -1;
    std::size_t size = 0;
    std::vector<char> block;
    std::size_t block_start = 0;
    std::size_t block_size = 0;
};

#endif
