#ifndef TESTS_SCRATCHRUN_H
#define TESTS_SCRATCHRUN_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One run of the real converter in a fresh scratch directory, which is
// removed again when the object goes away.
class ScratchRun {
public:
    ScratchRun();
    // Runs in `existing`, a directory another object made and removes, such
    // as a second run in the same directory.
    explicit ScratchRun(std::string existing);
    ~ScratchRun();
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    // Writes `contents` to `name` inside the scratch directory.
    void WriteFile(const std::string& name, const std::string& contents) const;
    // The contents of `name` inside the scratch directory, or nothing when it
    // cannot be read as a file.
    std::optional<std::string> ReadFile(const std::string& name) const;
    // Runs `program` (a path, or a name looked up on PATH) with `args` in the scratch directory, with standard
    // input from /dev/null, collecting its standard output, standard error and exit status; kills it after `timeout_seconds`.
    // `memory_limit_bytes`, when non-zero, caps its address space.
    void Run(const std::string& program, const std::vector<std::string>& args = {}, int timeout_seconds = 60,
        unsigned long memory_limit_bytes = 0);

    // Runs in the child just before the program starts, with standard
    // output already on the pipe and the scratch directory current: to
    // change limits, credentials or standard output for one run.
    std::function<void()> in_child;

    std::string dir;
    std::string out;  // standard output of the last run
    std::string err;  // its standard error
    int status = -1;  // exit status (0 to 255), or -1 when it did not exit
    int signal = 0;  // the signal that ended it, if any
    bool timed_out = false;

private:
    bool owned_ = true;  // made by this object, and removed with it
};

// What wynik.tex holds before each run, from an earlier one: a run that
// fails must leave it so.
inline constexpr const char* kPreviousDocument = "wynik.tex of an earlier run\n";

// Writes `input` as SampleTest.xml and the previous document as wynik.tex.
void PrepareConversion(const ScratchRun& run, const std::string& input);

// Expects `run` to have ended by itself with `status` and `out` on standard
// output (or, with `out_is_prefix`, output that starts with `out`), leaving
// `document` as wynik.tex, or the previous document where none is given.
void ExpectOutcome(const ScratchRun& run, int status, const std::string& out,
    const std::optional<std::string>& document, bool out_is_prefix = false);

// The document a conversion writes around `body`: the preamble, taken from
// the golden file of the worked run, then the document's frame.
std::string Doc(const std::string& body);

// The path of the converter binary under test.
std::string ConverterPath();
// The same program built without sanitizers, for valgrind and for runs
// under an address-space limit.
std::string PlainConverterPath();
// The converter with an allocator that fails its Nth request for memory
// (CATALOG2TEX_FAIL_ALLOCATION=N): sanitized, and plain with the arena.
std::string FailingConverterPath();
std::string FailingPlainConverterPath();
// The path of a file below tests/.
std::string TestsPath(const std::string& relative);
// Whether `program` can be found on PATH, for tests that need a tool.
bool OnPath(const std::string& program);
// The contents of a file, which must exist.
std::string Slurp(const std::string& path);

#endif
