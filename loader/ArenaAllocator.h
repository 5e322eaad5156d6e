#ifndef LOADER_ARENAALLOCATOR_H
#define LOADER_ARENAALLOCATOR_H

#include <cstddef>
#include <memory>

#include "loader/HugePageArena.h"

// A standard allocator over the process's arena, for containers whose
// elements live as long as the run: the catalog tree's child lists. Memory
// given back is kept until the arena goes; where the arena is compiled out
// it is the plain allocator.
template <class T>
class ArenaAllocator {
public:
    using value_type = T;

    ArenaAllocator() = default;
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (HugePageArena::kEnabled)
            return static_cast<T*>(HugePageArena::Process().Allocate(count * sizeof(T), alignof(T)));
        return std::allocator<T>().allocate(count);
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        if (!HugePageArena::kEnabled)
            std::allocator<T>().deallocate(block, count);
    }

    template <class U>
    bool operator==(const ArenaAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const ArenaAllocator<U>&) const noexcept
    {
        return false;
    }
};

#endif
