#include "driver/OutputFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = std::size_t(1) << 20;

// The reason kept for a path that is neither a directory nor a regular file
// (a FIFO, a device), for which errno has no word.
constexpr int kNotRegular = -1;

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links from `path` to the name of the file that they lead
// to, which need not exist yet. False when a link cannot be read, the links
// go round in a loop, or the file's directory does not exist.
bool ResolveLinks(const std::string& path, std::string& resolved)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return false;
            struct stat directory;
            if (::stat(DirectoryOf(current).c_str(), &directory) != 0)
                return false;
            if (!S_ISDIR(directory.st_mode)) {
                errno = ENOTDIR;
                return false;
            }
            resolved = current;
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved = current;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), link, sizeof link);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof link)
            return false;
        const std::string next(link, static_cast<std::size_t>(length));
        current = next[0] == '/' ? next : DirectoryOf(current) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// The new file while it exists, for the signal handler to remove; empty
// when there is none. One document is written at a time.
char pending[PATH_MAX + 1];

// Removes the new file, then lets the signal end the process as it would
// have without the handler: the handler is reset, and the signal, blocked
// while it runs, arrives again as it returns.
void RemovePending(int signal)
{
    if (pending[0] != '\0')
        ::unlink(pending);
    ::raise(signal);
}

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};

// Blocks the signals that end a run while the new file is made or given
// up, so that the handler never misses a file that exists.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : kEndingSignals)
            sigaddset(&ending, signal);
        ::sigprocmask(SIG_BLOCK, &ending, &before);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before;
};

// Has SIGHUP, SIGINT and SIGTERM remove the new file before they end the
// process, unless the process was started with them ignored.
void RemoveOnSignals()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    struct sigaction handler { };
    handler.sa_handler = RemovePending;
    handler.sa_flags = SA_RESETHAND;
    sigemptyset(&handler.sa_mask);
    for (int signal : kEndingSignals)
        sigaddset(&handler.sa_mask, signal);
    for (int signal : kEndingSignals) {
        struct sigaction old;
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(signal, &handler, nullptr);
    }
}

// Creates a new file beside `target` for the document, with the
// permissions and group of `old` where there is an old file. Returns its
// descriptor and sets `name`, or returns -1 when no such file can be made.
int CreateBeside(const std::string& target, const struct stat* old, std::string& name)
{
    const std::size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string prefix = DirectoryOf(target) + "/." + base + ".";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%ld-%u", static_cast<long>(::getpid()), attempt);
        name = prefix + suffix;
        if (name.size() >= sizeof pending) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd;
        {
            SignalsHeld held;
            // 0666 less the umask, as for any new file.
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
                std::memcpy(pending, name.c_str(), name.size() + 1);
        }
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        struct stat made;
        const bool same = !old
            || (::fchmod(fd, old->st_mode & 07777) == 0 && ::fstat(fd, &made) == 0
                && (made.st_gid == old->st_gid || ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) == 0));
        if (same)
            return fd;
        ::close(fd);
        SignalsHeld held;
        ::unlink(name.c_str());
        pending[0] = '\0';
        return -1;
    }
    return -1;
}

}  // namespace

bool OutputFile::WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

OutputFile::~OutputFile()
{
    if (fd >= 0)
        ::close(fd);
    Discard();
}

bool OutputFile::Open(const std::string& path)
{
    // The buffer comes first: running out of memory must not leave the
    // file changed.
    buffer.resize(kBufferSize);
    if (!ResolveLinks(path, target))
        return Fail(errno);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return Fail(errno);
    // Anything but a regular file could block the run (a FIFO without a
    // reader) or is no document at all. A file the user may not write stays
    // as it is, whatever its directory allows.
    if (exists && !S_ISREG(old.st_mode))
        return Fail(S_ISDIR(old.st_mode) ? EISDIR : kNotRegular);
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(errno);

    // Replacing the file by rename would cut its other hard links loose or
    // change its owner, so such a file is written in place.
    if (!exists || (old.st_nlink == 1 && old.st_uid == ::geteuid())) {
        RemoveOnSignals();
        fd = CreateBeside(target, exists ? &old : nullptr, fresh);
        if (fd >= 0) {
            setp(buffer.data(), buffer.data() + buffer.size());
            return true;
        }
        const int reason = errno;
        fresh.clear();
        if (!exists)
            return Fail(reason);
    }
    // In place, as a last resort: for a file that the directory allows no
    // new file beside, and for shared or foreign files.
    fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno);
    in_place = true;
    setp(buffer.data(), buffer.data() + buffer.size());
    return true;
}

bool OutputFile::Close()
{
    bool ok = Drain() && !failed;
    if (fd >= 0 && ::close(fd) != 0)
        ok = Fail(errno);
    fd = -1;
    // No fsync before the rename: the document can always be made again from
    // the catalog, and what the rename guards against is a failed or
    // concurrent run, not a crash of the whole system.
    if (!fresh.empty()) {
        SignalsHeld held;
        if (ok && ::rename(fresh.c_str(), target.c_str()) == 0) {
            fresh.clear();
            pending[0] = '\0';
        } else {
            ok = ok ? Fail(errno) : false;
        }
    }
    Discard();
    return ok;
}

void OutputFile::Discard()
{
    if (!fresh.empty()) {
        SignalsHeld held;
        ::unlink(fresh.c_str());
        pending[0] = '\0';
    }
    fresh.clear();
}

bool OutputFile::Drain()
{
    if (fd < 0)
        return false;
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    if (pending > 0 && !WriteAll(fd, pbase(), pending))
        failed = !Fail(errno);
    setp(buffer.data(), buffer.data() + buffer.size());
    return !failed;
}

OutputFile::int_type OutputFile::overflow(int_type c)
{
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize OutputFile::xsputn(const char* bytes, std::streamsize count)
{
    const auto size = static_cast<std::size_t>(count);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), bytes, size);
        pbump(static_cast<int>(count));
        return count;
    }
    if (!Drain())
        return 0;
    if (size >= buffer.size()) {
        // Too large to buffer: straight to the file.
        if (!WriteAll(fd, bytes, size)) {
            failed = !Fail(errno);
            return 0;
        }
        return count;
    }
    std::memcpy(pptr(), bytes, size);
    pbump(static_cast<int>(count));
    return count;
}

int OutputFile::sync() { return Drain() ? 0 : -1; }

bool OutputFile::Fail(int number)
{
    if (error_number == 0)
        error_number = number;
    return false;
}

std::string OutputFile::Failure() const
{
    std::string why = error_number == kNotRegular ? "it is not a regular file"
        : error_number != 0                  ? std::strerror(error_number)
                                             : "it could not be written";
    if (in_place)
        return why + "; it was written in place and is left incomplete";
    return why + "; the previous one, if any, is left as it was";
}
