// The converter with an allocator that fails on demand: with
// CATALOG2TEX_FAIL_ALLOCATION=N in the environment, the Nth request for
// memory after the program starts fails, whether it is an operator new or
// one of the arena's own requests for a mapping. With CATALOG2TEX_FAIL_MALLOC=N
// instead, in the build without sanitizers (which bring their own malloc),
// the Nth call of malloc, calloc or realloc fails, whoever makes it: the C
// library (iconv, stdio, thread storage) and the C++ runtime as well as the
// converter. A test runs it for every N of a small conversion, to see that
// each failure ends the run cleanly.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <unistd.h>

int ConverterMain(int argc, char** argv);

namespace {

// Requests left before the one that fails; 0 when none is to fail.
std::atomic<long> countdown {0};
// The same for the C library's allocator.
std::atomic<long> malloc_countdown {0};

// A run that ends well all the same (the C library does without a buffer
// or a thread it could not get) says on standard error that a request
// failed, so that a test can tell it from a run that made fewer requests.
bool Fail(std::atomic<long>& left)
{
    if (left.load() > 0 && left.fetch_sub(1) == 1) {
        static const char kFailed[] = "a request for memory was failed\n";
        static_cast<void>(write(2, kFailed, sizeof kFailed - 1));
        return true;
    }
    return false;
}

bool FailNow() { return Fail(countdown); }

[[maybe_unused]] bool FailMallocNow() { return Fail(malloc_countdown); }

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

#if !defined(__SANITIZE_ADDRESS__)
// glibc's allocator under its own names, which the replacements below call.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size)
{
    if (FailMallocNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    if (FailMallocNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    if (FailMallocNow()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(block, size);
}

void free(void* block) { __libc_free(block); }
}
#endif

int main(int argc, char** argv)
{
    // Counting starts here: what the runtime allocates before the program
    // starts is no part of the conversion.
    if (const char* n = std::getenv("CATALOG2TEX_FAIL_ALLOCATION"))
        countdown = std::atol(n);
    if (const char* n = std::getenv("CATALOG2TEX_FAIL_MALLOC"))
        malloc_countdown = std::atol(n);
    return ConverterMain(argc, argv);
}
