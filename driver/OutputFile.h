#ifndef DRIVER_OUTPUTFILE_H
#define DRIVER_OUTPUTFILE_H

#include <streambuf>
#include <string>
#include <vector>

// A stream buffer that writes one file through a large buffer with plain
// write calls. The document is about as large as the catalog, and a file
// stream's own buffer spends much of a conversion's time per call on
// character conversion checks that cannot apply here.
class OutputFile : public std::streambuf {
public:
    OutputFile() = default;
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates `path` for writing; false when it cannot.
    bool Open(const std::string& path);
    // Writes what is buffered and closes the file; false when any write
    // since Open failed or the file did not close cleanly.
    bool Close();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    // Writes the buffered bytes out; false on failure.
    bool Drain();

    std::vector<char> buffer;
    int fd = -1;
    bool failed = false;
};

#endif
