#ifndef LOADER_UNINITIALIZEDALLOCATOR_H
#define LOADER_UNINITIALIZEDALLOCATOR_H

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// The standard allocator, except that an element made without a value is
// left uninitialised rather than set to zero: a vector resized to take a
// file's bytes, a conversion's or an expansion's, would otherwise write
// every byte twice, once as zero and once as what was read.
template <class T>
class UninitializedAllocator : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };

    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }

    template <class U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// The catalog's text as the loader reads, converts and expands it.
using TextBuffer = std::vector<char, UninitializedAllocator<char>>;

#endif
