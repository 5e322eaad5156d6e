/*
 * Gives each test a scratch directory made with mkdtemp, which the destructor removes unless the
 * object only borrowed it. WriteFile and ReadFile move files in and out, and Run forks, sends the
 * child's standard output and standard error into two pipes, sets limits, execs the program and
 * drains both pipes with poll until they close or the deadline passes, then reaps the child.
 * PrepareConversion and ExpectOutcome go on either side of a Run of the converter, and Doc builds
 * the document it is expected to write.
 */
#include "ScratchRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

ScratchRun::ScratchRun()
{
    // mkdtemp replaces the six X's in place, so after the call `pattern` names the directory it
    // made.
    std::string pattern = (std::filesystem::temp_directory_path() / "catalog2tex-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    dir = pattern;
}

// With `owned_` false the destructor leaves the directory to the object that made it.
ScratchRun::ScratchRun(std::string existing) : dir(std::move(existing)), owned_(false) { }

ScratchRun::~ScratchRun()
{
    if (!owned_)
        return;
    std::error_code error;
    // The error-code forms keep the destructor from throwing; a failed removal falls through to
    // reopening directories and a second try.
    std::filesystem::remove_all(dir, error);
    if (!error)
        return;
    // A test may have closed a directory below to its owner: opened again,
    // everything in it can go.
    namespace fs = std::filesystem;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
    // Each directory is opened before increment descends into it, so nested closed directories are
    // reached in turn; symlinks are skipped because permissions follows them to their target.
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

void ScratchRun::WriteFile(const std::string& name, const std::string& contents) const
{
    // Binary and trunc make the file hold exactly `contents`, replacing any earlier file of that
    // name.
    std::ofstream file(dir + "/" + name, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // A failure to open and a failure to write both leave the stream failed and end up here.
    if (!file)
        throw std::runtime_error("cannot write " + name);
}

std::optional<std::string> ScratchRun::ReadFile(const std::string& name) const
{
    std::error_code error;
    // A missing path or a directory gives nothing without throwing; a regular file that cannot be
    // opened still makes Slurp throw.
    if (!std::filesystem::is_regular_file(dir + "/" + name, error))
        return std::nullopt;
    return Slurp(dir + "/" + name);
}

void ScratchRun::Run(const std::string& program, const std::vector<std::string>& args, int timeout_seconds,
    unsigned long memory_limit_bytes)
{
    // Results are reset so that nothing from an earlier Run on the same object survives.
    out.clear();
    err.clear();
    status = -1;
    signal = 0;
    timed_out = false;

    int pipe_fds[2];
    int err_fds[2];
    // O_CLOEXEC closes these descriptors in the child at exec, so only its dup2 copies write to
    // the pipes and the reader sees end of file once the program and anything it started have
    // closed them.
    if (pipe2(pipe_fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (pipe2(err_fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> argv_strings {program};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_strings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        dup2(err_fds[1], STDERR_FILENO);
        // Nothing reads standard input, and a program that stops to ask
        // (pdflatex at an error) must see its end at once.
        int no_input = open("/dev/null", O_RDONLY);
        if (no_input >= 0)
            dup2(no_input, STDIN_FILENO);
        // A failed chdir exits with 127, as a failed exec does.
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        if (memory_limit_bytes) {
            rlimit limit {memory_limit_bytes, memory_limit_bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        // No core files from runs that are meant to end badly.
        rlimit no_core {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // The hook runs after the limits are set, so it can change them again.
        if (in_child)
            in_child();
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent's write ends must go, or the pipes would never reach end of file.
    close(pipe_fds[1]);
    close(err_fds[1]);

    // Both pipes are read as they fill, so that neither can block the
    // program, until both are closed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    char chunk[65536];
    pollfd waiting[2] = {{pipe_fds[0], POLLIN, 0}, {err_fds[0], POLLIN, 0}};
    std::string* into[2] = {&out, &err};
    while (waiting[0].fd >= 0 || waiting[1].fd >= 0) {
        // The wait is recomputed on each pass: with a 60-second timeout and 59.5 seconds gone,
        // poll waits at most 500 ms.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            // Output collected before the kill is kept; waitpid below reaps the killed child.
            kill(pid, SIGKILL);
            break;
        }
        int ready = poll(waiting, 2, static_cast<int>(left.count()));
        // A poll that returns 0 has timed out, and the check at the top of the loop then sees the
        // deadline.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (waiting[i].fd < 0 || waiting[i].revents == 0)
                continue;
            ssize_t got = read(waiting[i].fd, chunk, sizeof chunk);
            // End of file or an error retires the pipe; a negative fd makes poll ignore that
            // entry.
            if (got <= 0)
                waiting[i].fd = -1;
            else
                into[i]->append(chunk, static_cast<std::size_t>(got));
        }
    }
    close(pipe_fds[0]);
    close(err_fds[0]);

    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    // Only one of `status` and `signal` is set; the other keeps its reset value.
    if (WIFEXITED(wait_status))
        status = WEXITSTATUS(wait_status);
    else if (WIFSIGNALED(wait_status))
        signal = WTERMSIG(wait_status);
}

void PrepareConversion(const ScratchRun& run, const std::string& input)
{
    run.WriteFile("SampleTest.xml", input);
    run.WriteFile("wynik.tex", kPreviousDocument);
}

void ExpectOutcome(const ScratchRun& run, int status, const std::string& out,
    const std::optional<std::string>& document, bool out_is_prefix)
{
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, status);
    if (out_is_prefix)
        EXPECT_EQ(run.out.substr(0, out.size()), out);
    else
        EXPECT_EQ(run.out, out);
    // A missing wynik.tex reads as "<no file>", so the comparison fails with a readable message.
    const std::string left = run.ReadFile("wynik.tex").value_or("<no file>");
    const std::string& expected = document ? *document : std::string(kPreviousDocument);
    // Large documents are compared without printing them whole.
    if (expected.size() > 100000 || left.size() > 100000)
        EXPECT_TRUE(left == expected) << "wynik.tex differs: " << left.size() << " bytes, " << expected.size() << " expected";
    else
        EXPECT_EQ(left, expected);
}

std::string Doc(const std::string& body)
{
    // The golden file is read once per process; the preamble is everything before
    // "\begin{document}\n", or the whole file if that line is absent.
    static const std::string preamble = [] {
        std::string golden = Slurp(TestsPath("golden/worked_run.tex"));
        return golden.substr(0, golden.find("\\begin{document}\n"));
    }();
    return preamble + "\\begin{document}\n" + body + "\\end{document}\n";
}

// The path is fixed when this file is compiled, from the CATALOG2TEX_BINARY macro.
std::string ConverterPath() { return CATALOG2TEX_BINARY; }

std::string PlainConverterPath() { return CATALOG2TEX_PLAIN_BINARY; }

std::string FailingConverterPath() { return CATALOG2TEX_FAILING_BINARY; }

std::string FailingPlainConverterPath() { return CATALOG2TEX_FAILING_PLAIN_BINARY; }

std::string TestsPath(const std::string& relative) { return std::string(CATALOG2TEX_TESTS_DIR) + "/" + relative; }

bool OnPath(const std::string& program)
{
    // The shell's exit status comes back from system, which is 0 only when command -v found the
    // program.
    const std::string command = "command -v '" + program + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string Slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream contents;
    // An empty file gives an empty string.
    contents << file.rdbuf();
    return contents.str();
}
