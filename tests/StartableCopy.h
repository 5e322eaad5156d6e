#ifndef TESTS_STARTABLECOPY_H
#define TESTS_STARTABLECOPY_H

#include <string>

#include <sys/types.h>

// A copy of a program that another user can start, for runs under that
// user's credentials: the build tree may lie where only its owner may enter
// (a checkout in /root, mode 0700), and then the user cannot even start the
// program there. The copy goes into a fresh directory under the temporary
// directory, open to everyone, and is removed with the object.
class StartableCopy {
public:
    // Copies `program` and checks, as `user` (with `user` as its group), that
    // the copy may be started.
    StartableCopy(const std::string& program, uid_t user);
    ~StartableCopy();
    StartableCopy(const StartableCopy&) = delete;
    StartableCopy& operator=(const StartableCopy&) = delete;

    std::string path;  // the copy
    // Empty when `user` may start the copy; otherwise why not, for a test's
    // skip message.
    std::string unusable;

private:
    std::string dir_;
};

#endif
