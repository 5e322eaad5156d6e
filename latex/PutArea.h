#ifndef LATEX_PUTAREA_H
#define LATEX_PUTAREA_H

#include <cstddef>
#include <cstring>
#include <streambuf>

// Writes bytes straight into a stream buffer's put area, the room between
// its pptr() and epptr() that the buffer's own inline sputc writes into,
// without sputn's virtual call: the document is written in millions of
// pieces of a few bytes each, and that call cost more than the copy. What
// does not fit goes through sputn, which makes room or writes it through.
//
// The put area is reached through pointers to the members that every stream
// buffer has, formed here in a class derived from std::streambuf, which is
// the one place the language allows to name them.
class PutArea : private std::streambuf {
public:
    // Writes `size` bytes into `buffer`; returns how many it took, fewer
    // only where sputn takes fewer.
    static std::size_t Put(std::streambuf& buffer, const char* bytes, std::size_t size)
    {
        char* const at = (buffer.*&PutArea::pptr)();
        if (size <= static_cast<std::size_t>((buffer.*&PutArea::epptr)() - at)) {
            // A pointer is null only where there is no put area: then the
            // room is zero, and nothing is copied.
            if (size > 0)
                std::memcpy(at, bytes, size);
            (buffer.*&PutArea::pbump)(static_cast<int>(size));
            return size;
        }
        return static_cast<std::size_t>(buffer.sputn(bytes, static_cast<std::streamsize>(size)));
    }
};

#endif
