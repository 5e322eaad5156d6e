/*
 * Builds the note for a run given arguments. Note finds the first argument that names a regular
 * file and suggests the command that would convert it. ShellWord quotes that name so a shell reads
 * it back byte for byte. It picks the lightest form that works: bare, then single quotes, then
 * $'...' when control bytes appear.
 */
#include "driver/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

bool IsRegularFile(const char* path)
{
    // stat follows symbolic links, so a link to a regular file counts; a path that cannot be
    // stat'ed does not.
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// A byte that needs no quoting: one no shell gives a meaning to, or a
// byte of a character beyond ASCII.
bool Bare(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
        || std::strchr("_-./+,:=@%", byte) != nullptr || byte >= 0x80;
}

}  // namespace

std::string CommandLine::Note(int count, const char* const* args)
{
    // With no arguments there is nothing to say, and the empty string means exactly that.
    if (count <= 0)
        return std::string();
    const char* const* end = args + count;
    const char* const* file = std::find_if(args, end, [](const char* arg) { return IsRegularFile(arg); });
    std::string text = "takes no arguments and reads SampleTest.xml in the current directory; ";
    if (file == end) {
        text += "to convert a catalog of another name, run: catalog2pdf CATALOG.xml";
    } else {
        const std::string word = ShellWord(*file);
        // A name such as "-x.xml" becomes "-- -x.xml", so the command ends its options before the
        // name.
        text += "to convert " + word + ", run: catalog2pdf " + (*file[0] == '-' ? "-- " : "") + word;
    }
    return text;
}

std::string CommandLine::ShellWord(std::string_view word)
{
    // The empty check matters: all_of is true on an empty word, which would return nothing at all.
    // Instead it falls through and becomes ''.
    if (!word.empty()
        && std::all_of(word.begin(), word.end(), [](char c) { return Bare(static_cast<unsigned char>(c)); }))
        return std::string(word);
    const bool controls = std::any_of(word.begin(), word.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (!controls) {
        std::string quoted = "'";
        for (char c : word)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }
    // Every byte as it is but the controls, a quote and a backslash.
    std::string quoted = "$'";
    for (char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\'' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            // A tab, byte 0x09, becomes \x09.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}
