#ifndef LOADER_TRACKEDOUTPUT_H
#define LOADER_TRACKEDOUTPUT_H

#include <streambuf>

// A stream buffer that passes every byte on to another one unchanged and
// notes whether the last line written is still unfinished. Standard output
// goes through one when it ends in the same terminal, pipe or file as
// standard error, so that a line on standard error can start a line of its
// own after standard output's messages, which end no line.
class TrackedOutput : public std::streambuf {
public:
    explicit TrackedOutput(std::streambuf* target) : target(target) { }

    // Whether bytes have been written since the last line feed.
    bool LineOpen() const { return open; }
    // The line was ended by another stream writing to the same place.
    void LineEnded() { open = false; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    std::streambuf* target;
    bool open = false;
};

#endif
