#ifndef LOADER_HUGEPAGEARENA_H
#define LOADER_HUGEPAGEARENA_H

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Whether the arena may map more memory. Always true; a test build
// replaces it to make the arena's own requests fail on demand.
bool ArenaMayMap();

// Bump allocation from large anonymous mappings advised for transparent huge
// pages. A conversion allocates millions of small objects that all live
// until the end of the run; taking them from here costs one page fault per
// 2 MiB instead of one per 4 KiB, and no per-object bookkeeping. Nothing is
// returned before the arena itself goes away.
class HugePageArena {
public:
    HugePageArena() = default;
    ~HugePageArena();
    HugePageArena(const HugePageArena&) = delete;
    HugePageArena& operator=(const HugePageArena&) = delete;

    // `size` bytes aligned to `alignment`, a power of two no larger than a
    // huge page; throws std::bad_alloc when no memory can be mapped.
    void* Allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t));

    // Makes room for about `size` bytes of allocations to come, and has a
    // second thread fault that memory in a little ahead of them: fresh pages
    // cost the kernel a clearing each, which the other core can do
    // meanwhile. The helper only maps pages in; what the run computes never
    // depends on it. Throws std::bad_alloc when no memory can be mapped.
    void Reserve(std::size_t size);

    // Has the helper thread fault in the pages inside [begin, begin+size),
    // from the front or from the end, for memory that another part of the
    // run is about to fill from the front. Stops the helper's earlier work.
    void FaultIn(void* begin, std::size_t size, bool from_the_end);

    // The arena shared by the parser's node pool and the catalog tree.
    static HugePageArena& Process();

    // Asks for huge pages on the whole 2 MiB pages inside [begin, begin+size),
    // before they are first touched. Harmless where they are not available.
    static void AdviseHugePages(void* begin, std::size_t size);

    // Whether objects should come from an arena at all: not under
    // AddressSanitizer, which can only check memory that it hands out itself.
    static constexpr bool kEnabled =
#if defined(__SANITIZE_ADDRESS__)
        false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        false;
#else
        true;
#endif
#else
        true;
#endif

private:
    struct Mapping {
        void* base;
        std::size_t size;
    };
    // Maps a new region with room for at least `size` bytes and allocates
    // from it from now on.
    void MapRegion(std::size_t size);
    void StopFaulting();
    // Stops the helper's earlier work and starts it on `work`, which stops
    // early once stop_faulting is set.
    template <class Work>
    void StartFaulting(Work work);

    std::vector<Mapping> mappings;
    char* next = nullptr;
    char* end = nullptr;
    std::thread faulting;
    std::atomic<bool> stop_faulting {false};
    // How far the allocations have come, for the helper.
    std::atomic<char*> frontier {nullptr};
};

#endif
