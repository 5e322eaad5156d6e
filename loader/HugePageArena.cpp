#include "loader/HugePageArena.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <system_error>

#include <sys/mman.h>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Mappings are reserved this large at least; only the pages touched count
// towards the process's memory.
constexpr std::size_t kMinMapping = std::size_t(64) << 20;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

__attribute__((weak)) bool ArenaMayMap() { return true; }

HugePageArena::~HugePageArena()
{
    StopFaulting();
    for (const Mapping& mapping : mappings)
        munmap(mapping.base, mapping.size);
}

void HugePageArena::StopFaulting()
{
    stop_faulting = true;
    if (faulting.joinable())
        faulting.join();
}

void HugePageArena::MapRegion(std::size_t size)
{
    // One extra huge page lets the usable part start on a huge-page
    // boundary, where the kernel can back it with huge pages.
    const std::size_t usable = RoundUp(size > kMinMapping ? size : kMinMapping, kHugePage);
    const std::size_t length = usable + kHugePage;
    mappings.reserve(mappings.size() + 1);  // so that nothing throws once the mapping exists
    if (!ArenaMayMap())
        throw std::bad_alloc();
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        throw std::bad_alloc();
    mappings.push_back({base, length});
    next = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(base), kHugePage));
    end = next + usable;
    madvise(next, usable, MADV_HUGEPAGE);
}

template <class Work>
void HugePageArena::StartFaulting(Work work)
{
    StopFaulting();
    stop_faulting = false;
    try {
        faulting = std::thread(work);
    } catch (const std::system_error&) {
        // No thread to be had: the pages come in as they are written.
    }
}

void HugePageArena::Reserve(std::size_t size)
{
    StopFaulting();
    if (static_cast<std::size_t>(end - next) < size)
        MapRegion(size);
    frontier = next;
    // Only a little ahead of the allocations, and never past the room asked
    // for: what is faulted in counts as the run's memory, used or not, and
    // the room asked for is only an estimate. madvise takes whole pages
    // only: the helper works from the page that the next allocation falls
    // in (populating a page already in use changes none of its bytes) to
    // the end of the page where the room ends, which the mapping's end, on
    // a huge-page boundary, never cuts.
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(next) / kPage * kPage;
    const std::uintptr_t to
        = RoundUp(reinterpret_cast<std::uintptr_t>(next) + std::min(size, static_cast<std::size_t>(end - next)), kPage);
    StartFaulting([this, from, to] {
        constexpr std::size_t kAhead = 16 * kHugePage;
        constexpr std::size_t kStep = 4 * kHugePage;
        // Waits grow while the allocations stand still, so that a helper
        // that has caught up with a run that allocates no more costs next
        // to nothing until it is stopped.
        constexpr long kShortestWait = 50;
        constexpr long kLongestWait = 20000;
        long wait = kShortestWait;
        for (std::uintptr_t done = from; done < to && !stop_faulting;) {
            // Allocations past the room asked for went to a mapping of
            // their own: the helper then just finishes its own.
            const auto at = reinterpret_cast<std::uintptr_t>(frontier.load(std::memory_order_relaxed));
            const std::uintptr_t wanted = at >= from && at < to && to - at > kAhead ? RoundUp(at + kAhead, kPage) : to;
            // A whole step at a time, or what is left of the room: each
            // call and each wake costs, and the pages come in as fast
            // in large calls as in small ones.
            if (done >= wanted || (wanted - done < kStep && wanted < to)) {
                std::this_thread::sleep_for(std::chrono::microseconds(wait));
                wait = std::min(2 * wait, kLongestWait);
                continue;
            }
            wait = kShortestWait;
            const std::size_t length = std::min<std::uintptr_t>(kStep, wanted - done);
            // Only a kernel without MADV_POPULATE_WRITE says no: the pages
            // then come in as they are first written.
            if (madvise(reinterpret_cast<void*>(done), length, MADV_POPULATE_WRITE) != 0)
                return;
            done += length;
        }
    });
}

void HugePageArena::FaultIn(void* begin, std::size_t size, bool from_the_end)
{
    // Whole pages only: madvise takes nothing else.
    const std::uintptr_t first = RoundUp(reinterpret_cast<std::uintptr_t>(begin), kPage);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(begin) + size) / kPage * kPage;
    if (last <= first)
        return;
    // A few megabytes at a time, so that a stop comes soon; a kernel
    // without MADV_POPULATE_WRITE says no at once, and the pages then come
    // in as they are first written, as without the helper.
    StartFaulting([this, first, last, from_the_end] {
        constexpr std::uintptr_t kStep = 8 * kHugePage;
        for (std::uintptr_t done = 0; done < last - first && !stop_faulting; done += kStep) {
            const std::uintptr_t length = std::min(kStep, last - first - done);
            const std::uintptr_t at = from_the_end ? last - done - length : first + done;
            if (madvise(reinterpret_cast<void*>(at), length, MADV_POPULATE_WRITE) != 0)
                return;
        }
    });
}

void* HugePageArena::Allocate(std::size_t size, std::size_t alignment)
{
    // Blocks are packed at the alignment asked for: tree nodes need only 8
    // bytes, and rounding each to 16 would cost a fifth of their memory.
    if (size == 0)
        size = 1;  // distinct blocks for distinct objects
    next = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(next), alignment));
    if (next > end || static_cast<std::size_t>(end - next) < size)
        MapRegion(size);
    void* block = next;
    next += size;
    // For the helper that faults pages in ahead: a plain store on this
    // processor, cheap enough for every allocation.
    frontier.store(next, std::memory_order_relaxed);
    return block;
}

HugePageArena& HugePageArena::Process()
{
    static HugePageArena arena;
    return arena;
}

void HugePageArena::AdviseHugePages(void* begin, std::size_t size)
{
    const std::uintptr_t first = RoundUp(reinterpret_cast<std::uintptr_t>(begin), kHugePage);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(begin) + size) / kHugePage * kHugePage;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
