#ifndef DRIVER_OUTPUTFILE_H
#define DRIVER_OUTPUTFILE_H

#include <streambuf>
#include <string>
#include <vector>

// A stream buffer that writes one file through a large buffer with plain
// write calls, and replaces the file whole or not at all where it can.
//
// Where the file is absent, or is a regular file with one link that the user
// owns and may write (behind any symbolic links), the document goes to a new
// file beside it, which takes the old file's permissions and replaces it by
// rename only once every byte is written and the file is closed. Elsewhere
// (several hard links, another owner, a directory that allows no new file)
// the file is truncated and written in place. Nothing ever blocks: a path
// that names no regular file (a FIFO, a device, a directory) is refused.
// SIGHUP, SIGINT or SIGTERM during the run removes the new file, then ends
// the process by the same signal.
class OutputFile : public std::streambuf {
public:
    OutputFile() = default;
    // Removes the new file when the document was not committed by Close.
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Prepares `path` for writing; false, with `path` untouched, when it
    // cannot be written.
    bool Open(const std::string& path);
    // Writes what is buffered and closes the file, then puts it in place;
    // false when any write since Open failed or the file could not be closed
    // or put in place, in which case a new file is removed again and the old
    // one is as it was.
    bool Close();

    // Why Open or Close failed, in words, and what became of the file:
    // "Permission denied; the previous wynik.tex is left as it was".
    std::string Failure() const;

protected:
    // Writes all `size` bytes to `fd`, resuming after interruptions and
    // short writes; false when a write fails. Tests put failures in here.
    virtual bool WriteAll(int fd, const char* bytes, std::size_t size);

    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    // Writes the buffered bytes out; false on failure.
    bool Drain();
    // Removes the new file, if there is one.
    void Discard();

    // Keeps errno as the reason for a failure; returns false.
    bool Fail(int number);

    std::vector<char> buffer;
    int fd = -1;
    bool failed = false;
    int error_number = 0;  // the first failure's errno
    bool in_place = false;  // the file itself was truncated for writing
    std::string target;  // the file to replace, behind any symbolic links
    std::string fresh;  // the new file beside it, while there is one
};

#endif
