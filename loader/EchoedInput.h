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
    // C0 controls other than tab, line feed and carriage return, DEL, and
    // the C1 controls as UTF-8 encodes them.
    static void Write(std::ostream& out, std::string_view bytes);
    // The same for a stream that is a terminal or not as `terminal` says:
    // standard error, which may go elsewhere than standard output.
    static void Write(std::ostream& out, std::string_view bytes, bool terminal);

private:
    static bool to_terminal;
};

#endif
