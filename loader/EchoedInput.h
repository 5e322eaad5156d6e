#ifndef LOADER_ECHOEDINPUT_H
#define LOADER_ECHOEDINPUT_H

#include <ostream>
#include <string_view>

// Bytes of the input that diagnostics repeat: a name in an "unknown type: "
// line, the rest of the input after a parse error, what a line on standard
// error quotes. On a terminal their
// control characters could move the cursor, retitle the window or worse, so
// there each one is shown escaped, "\x1b"; a pipe or a file gets the bytes
// exactly as they are, since scripts read them.
class EchoedInput {
public:
    // Whether standard output is a terminal; the program's entry sets it.
    static void SetTerminal(bool terminal);

    // Writes `bytes` to `out`, escaped when standard output is a terminal:
    // the C0 controls but tab, line feed and a carriage return that ends a
    // line with one; DEL; the C1 controls, U+0080 to U+009F, and any byte
    // 0x80 to 0x9F that is no part of a UTF-8 character. Other bytes, those
    // of invalid UTF-8 included, go out as they are.
    static void Write(std::ostream& out, std::string_view bytes);
    // The same for a stream that is a terminal or not as `terminal` says:
    // standard error, which may go elsewhere than standard output.
    static void Write(std::ostream& out, std::string_view bytes, bool terminal);

private:
    static bool to_terminal;
};

#endif
