/*
 * Copies a program into a fresh temporary directory that everyone may enter, so that a test can
 * start it as another user. A forked child takes that user's credentials and asks the kernel
 * whether the copy may be executed; when not, the constructor stores a message in `unusable`
 * rather than throwing. The destructor removes the directory with the copy.
 */
#include "StartableCopy.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Whether `user` may execute `path`: asked of the kernel in a child that has
// taken the user's credentials, since every directory above the path counts.
bool UserMayExecute(const std::string& path, uid_t user)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Groups and gid are dropped before setuid, which would take away the right to change
        // them; a failure exits 2 and counts as not executable.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            _exit(2);
        _exit(::access(path.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

StartableCopy::StartableCopy(const std::string& program, uid_t user)
{
    std::string pattern = (fs::temp_directory_path() / "catalog2tex-bin-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
    dir_ = pattern;
    path = dir_ + "/" + fs::path(program).filename().string();
    fs::copy_file(program, path);
    // mkdtemp makes the directory 0700, which would keep other users out.
    if (::chmod(dir_.c_str(), 0755) != 0 || ::chmod(path.c_str(), 0755) != 0)
        throw std::runtime_error("chmod failed: " + std::string(std::strerror(errno)));
    if (!UserMayExecute(path, user))
        unusable = "user " + std::to_string(user) + " cannot start " + path
            + ": a directory above it is closed to that user (set TMPDIR to one open to everyone)";
}

StartableCopy::~StartableCopy()
{
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}
