#include <csignal>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/CommandLine.h"
#include "driver/Scrivane.h"
#include "loader/Diagnostics.h"
#include "loader/EchoedInput.h"
#include "loader/TrackedOutput.h"

namespace {

// Whether standard output and standard error end in one place: the same
// terminal, pipe or file, as `2>&1` makes them.
bool OneStream()
{
    struct stat out;
    struct stat err;
    return ::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(STDERR_FILENO, &err) == 0 && out.st_dev == err.st_dev
        && out.st_ino == err.st_ino;
}

}  // namespace

// Converts SampleTest.xml in the current directory into wynik.tex. Command
// line arguments change nothing but a note on standard error. Exit status:
// 0 converted, 1 input unreadable or malformed (or memory ran out), 2
// wynik.tex could not be written, -20 the first node is not the element
// CATALOG.
int main(int argc, char** argv)
{
    // Diagnostics never stop the conversion, even when nobody reads them,
    // and a file-size limit is an ordinary write error, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // A caller that shows both streams on a terminal, though it reads them
    // from files, asks with CATALOG2TEX_TERMINAL=1 for what a terminal gets.
    const char* as_terminal = std::getenv("CATALOG2TEX_TERMINAL");
    const bool shown = as_terminal && std::string(as_terminal) == "1";
    EchoedInput::SetTerminal(shown || ::isatty(STDOUT_FILENO) == 1);
    // A closed standard error must not become the next file opened, the
    // document's among them: it is kept open on /dev/null instead.
    if (::fcntl(STDERR_FILENO, F_GETFD) == -1) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0 && null != STDERR_FILENO) {
            ::dup2(null, STDERR_FILENO);
            if (null > STDERR_FILENO)
                ::close(null);
        }
    }
    const bool terminal = shown || ::isatty(STDERR_FILENO) == 1;
    const char* no_colour = std::getenv("NO_COLOR");
    Diagnostics::Process().SetStream(&std::cerr, terminal, terminal && (!no_colour || !*no_colour));
    // Standard output's messages end no line; where both streams end in one
    // terminal, pipe or file (a merged log), standard error's lines must not
    // be glued to them, or a search for lines that start with the file's
    // name would miss them. It is never destroyed: standard output is
    // flushed through it at exit.
    if (OneStream()) {
        static TrackedOutput* const tracked = new TrackedOutput(std::cout.rdbuf());
        std::cout.rdbuf(tracked);
        Diagnostics::Process().ShareStreamWith(tracked);
    }
    const std::string note = CommandLine::Note(argc - 1, argv + 1);
    if (!note.empty()) {
        Diagnostics::Process().SayAbout("catalog2tex", Diagnostics::Severity::note, note);
        // The note is about the command, not the catalog: a clean catalog
        // still ends without the summary of what was explained.
        Diagnostics::Process().Reset();
    }
    try {
        Scrivane driver(std::string("SampleTest"));
        if (!driver.CreateText())
            return 2;
        // The document is written. Taking the tree and the parsed document
        // apart node by node would only hand back to the arena what the
        // process's end releases at once, and would cost a walk over every
        // node; the driver stays alive, so a leak checker still sees all of
        // it as reachable and anything lost before now as lost.
        std::cout.flush();
        std::_Exit(0);
    } catch (const std::bad_alloc&) {
        std::cout << "Out of memory";
        return 1;
    }
}
