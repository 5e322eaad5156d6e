#ifndef LOADER_SOURCETEXT_H
#define LOADER_SOURCETEXT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "loader/EntityExpansion.h"
#include "loader/SourceCursor.h"
#include "loader/SourceEncoding.h"
#include "loader/UninitializedAllocator.h"

// Turns the bytes of a catalog into the text that is parsed: UTF-8, with
// the entities it declares expanded. A UTF-8 catalog that declares no
// entity is left as it is, untouched and unread past its prolog. Keeps what
// it found for diagnostics: the encoding, what could not be decoded, the
// entities declared.
class SourceText {
public:
    // Replaces the bytes in `text`, which end with one NUL byte, by the text
    // to parse, which ends with one NUL byte too and holds no other. Returns
    // false, after writing "|", a message, "|" and the rest of the input to
    // standard output, when the encoding is unknown or entity expansion is
    // refused.
    bool Prepare(TextBuffer& text);

    // Where the rest of the input to echo after an error at `where`, in the
    // prepared text, starts: the same place in the catalog's UTF-8 text as
    // written, before its entities were expanded.
    const char* EchoFrom(const char* where) const;

    // The UTF-8 text before its entities were expanded, where some were.
    std::string_view Unexpanded() const
    {
        return unexpanded.empty() ? std::string_view() : std::string_view(unexpanded.data(), unexpanded.size() - 1);
    }

    SourceEncoding encoding;
    // How many places of the input could not be decoded, and the offsets
    // in the input of the first of them.
    std::size_t undecoded = 0;
    std::vector<std::size_t> undecoded_offsets;
    // Where the decoding wrote placeholders, in the text before its
    // entities were expanded, and where the first of those for what could
    // not be decoded stands there.
    std::vector<SourceCursor::PlaceholderRun> placeholders;
    std::size_t first_undecoded = 0;
    EntityExpansion entities;
    // What Prepare refused, the message it printed, and where in the text
    // the refusal points: the encoding's declaration, or the entity reference.
    enum class Refusal { none, encoding, entities };
    Refusal refused = Refusal::none;
    std::string refusal;
    const char* refused_at = nullptr;

private:
    // The UTF-8 text before expansion, when entities were expanded, and the
    // start of the expanded text.
    TextBuffer unexpanded;
    const char* prepared = nullptr;
};

#endif
