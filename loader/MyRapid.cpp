#include "loader/MyRapid.h"

#include <cstdlib>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "loader/NestingLimit.h"

namespace {

// Reads the whole regular file at `path` into `out`. Returns false when the
// path cannot be opened or is not a regular file (a directory, say), or when
// reading fails.
bool ReadRegularFile(const std::string& path, std::vector<char>*& out)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // The buffer is owned by the loader from the start, so that nothing
    // leaks when reading fails or memory runs out. Its capacity leaves room
    // for the NUL byte that the parser needs.
    out = new std::vector<char>();
    const std::size_t expected = static_cast<std::size_t>(info.st_size);
    std::size_t size = 0;
    bool ok = true;
    try {
        out->reserve(expected + 1);
        out->resize(expected);
        for (;;) {
            char* into = out->data() + size;
            std::size_t room = out->size() - size;
            char probe;
            if (room == 0) {
                // The file may have grown since it was measured: read on
                // until the end actually comes.
                into = &probe;
                room = 1;
            }
            ssize_t got = ::read(fd, into, room);
            if (got < 0) {
                ok = false;
                break;
            }
            if (got == 0)
                break;
            if (into == &probe) {
                out->resize(2 * size + 1);
                (*out)[size] = probe;
            }
            size += static_cast<std::size_t>(got);
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    out->resize(size);
    return ok;
}

}  // namespace

MyRapid::MyRapid(std::string base_name, std::string extension)
    : document(new rapidxml::xml_document<char>()), buffer(nullptr)
{
    if (!read_xml_file(base_name, extension)) {
        std::cout << "Unable to open " << base_name << extension;
        std::exit(1);
    }
}

MyRapid::~MyRapid()
{
    document->clear();
    delete document;
    delete buffer;
}

bool MyRapid::read_xml_file(std::string base_name, std::string extension)
{
    const std::string path = base_name + extension;
    if (!ReadRegularFile(path, buffer)) {
        std::cout << "file " << path << " no exists";
        return false;
    }
    buffer->push_back('\0');
    return parse_buffer();
}

bool MyRapid::parse_buffer()
{
    // Refused before parsing: the parser would run out of stack on it.
    if (const char* too_deep = FindNestingOverflow(buffer->data())) {
        std::cout << '|' << kNestingMessage << '|' << too_deep;
        return false;
    }
    try {
        document->parse<0>(buffer->data());
    } catch (const rapidxml::parse_error& error) {
        std::cout << '|' << error.what() << '|' << error.where<char>();
        return false;
    }
    return true;
}
