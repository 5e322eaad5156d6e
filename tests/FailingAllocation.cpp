// The converter with an allocator that fails on demand: with
// CATALOG2TEX_FAIL_ALLOCATION=N in the environment, the Nth request for
// memory after the program starts fails, whether it is an operator new or
// one of the arena's own requests for a mapping. A test runs it for every N
// of a small conversion, to see that each failure ends the run cleanly.
#include <atomic>
#include <cstdlib>
#include <new>

int ConverterMain(int argc, char** argv);

namespace {

// Requests left before the one that fails; 0 when none is to fail.
std::atomic<long> countdown {0};

bool FailNow() { return countdown.load() > 0 && countdown.fetch_sub(1) == 1; }

void* Allocate(std::size_t size)
{
    if (FailNow())
        throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

}  // namespace

bool ArenaMayMap() { return !FailNow(); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return FailNow() ? nullptr : std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return FailNow() ? nullptr : std::malloc(size ? size : 1); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

int main(int argc, char** argv)
{
    // Counting starts here: what the runtime allocates before the program
    // starts is no part of the conversion.
    if (const char* n = std::getenv("CATALOG2TEX_FAIL_ALLOCATION"))
        countdown = std::atol(n);
    return ConverterMain(argc, argv);
}
