#ifndef DRIVER_COMMANDLINE_H
#define DRIVER_COMMANDLINE_H

#include <string>
#include <string_view>

// The converter takes no arguments: it always reads SampleTest.xml in the
// current directory. Someone who names a catalog, or asks for help, is told
// so, and where a file is named, how to convert that one.
class CommandLine {
public:
    // What to say about the `count` arguments in `args` (argv after the
    // program's name): that none are taken, and, naming the first one that
    // is a regular file, the command that converts it. Empty for none.
    static std::string Note(int count, const char* const* args);

    // `word` as one word a POSIX shell reads back as it is: bare where it
    // can be, else in single quotes, or as $'...' where it holds control
    // characters; "--" goes before a word that starts with a dash.
    static std::string ShellWord(std::string_view word);
};

#endif
