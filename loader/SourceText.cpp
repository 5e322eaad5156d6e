/*
 * Turns a catalog's bytes into the text to parse, in two steps that each build a new buffer and
 * swap it into `text`: conversion to UTF-8 after SourceEncoding reads the start, then expansion of
 * the entities declared in the converted text. The converter's findings are copied out before it
 * goes out of scope. EchoFrom depends on `prepared` and `unexpanded`, which only a successful
 * Prepare sets, to map a position in the parsed text back to the text as written.
 */
#include "loader/SourceText.h"

#include <algorithm>
#include <iostream>
#include <string_view>

#include "loader/EchoedInput.h"
#include "loader/Utf8Converter.h"

namespace {

// Followed by the name the declaration gives.
constexpr const char* kUnknownEncodingMessage = "unknown encoding ";

}  // namespace

bool SourceText::Prepare(TextBuffer& text)
{
    // The trailing NUL is not part of the catalog, so every length below leaves it out.
    const std::size_t size = text.size() - 1;
    encoding = SourceEncoding::Detect(text.data(), size);
    if (!encoding.name.empty()) {
        Utf8Converter converter;
        if (!converter.Open(encoding.name, encoding.unit)) {
            // The name is the catalog's own bytes.
            std::cout << '|' << kUnknownEncodingMessage;
            EchoedInput::Write(std::cout, encoding.declared);
            std::cout << '|';
            EchoedInput::Write(std::cout, text.data() + encoding.declaration);
            refused = Refusal::encoding;
            refusal = std::string(kUnknownEncodingMessage) + encoding.declared;
            refused_at = text.data() + encoding.declaration;
            return false;
        }
        // Only the first 512 bytes are searched for "?>"; without one, that whole start is tested.
        const std::string_view start(text.data(), std::min<std::size_t>(size, 512));
        const std::size_t end = start.find("?>");
        const std::string_view declaration = end == std::string_view::npos ? start : start.substr(0, end + 2);
        // UTF-16 and UTF-32 were found from the bytes themselves, so only a name taken from a
        // declaration is checked against the declaration's own bytes.
        if (encoding.unit == 1 && !converter.ReadsAsItself(declaration)) {
            // The declaration is not written in what it names: the bytes are
            // read as UTF-8.
            encoding.name.clear();
            encoding.declaration_disagrees = true;
        } else {
            TextBuffer converted;
            converter.Convert(text.data() + encoding.byte_order_mark, size - encoding.byte_order_mark, converted);
            undecoded = converter.undecoded;
            undecoded_offsets = converter.undecoded_offsets;
            placeholders = std::move(converter.placeholders);
            first_undecoded = converter.first_undecoded;
            // The converter counts from just after the byte order mark; adding its length gives
            // file offsets. With a 2-byte mark, offset 10 becomes 12.
            for (std::size_t& offset : undecoded_offsets)
                offset += encoding.byte_order_mark;
            // The input's bytes go before the parse takes its memory.
            text.swap(converted);
        }
    }
    entities.ReadDeclarations(text.data(), text.size() - 1);
    if (entities.ExpandsAny()) {
        TextBuffer expanded;
        if (!entities.Expand(text.data(), text.size() - 1, expanded)) {
            std::cout << '|';
            EchoedInput::Write(std::cout, entities.error);
            std::cout << '|';
            EchoedInput::Write(std::cout, text.data() + entities.error_at);
            refused = Refusal::entities;
            refusal = entities.error;
            refused_at = text.data() + entities.error_at;
            return false;
        }
        // The text before expansion is kept so that EchoFrom can echo it.
        unexpanded.swap(text);
        text.swap(expanded);
    }
    // Set after the last swap, so it points at the buffer that is parsed.
    prepared = text.data();
    return true;
}

const char* SourceText::EchoFrom(const char* where) const
{
    // With no expansion, or no successful Prepare, a position already lies in the text as written.
    if (unexpanded.empty() || !prepared)
        return where;
    // The offset in the expanded text is mapped by SourceOffset to the same place in the
    // unexpanded text.
    return unexpanded.data() + entities.SourceOffset(static_cast<std::size_t>(where - prepared));
}
