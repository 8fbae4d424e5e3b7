// An allocator whose vectors leave new elements uninitialised: the big
// buffers of the test host are written in full right after they are made,
// and touching fresh memory once more to zero it costs as much as the
// writing.
#ifndef HOST_TESTHOST_UNINITIALIZEDALLOCATOR_H
#define HOST_TESTHOST_UNINITIALIZEDALLOCATOR_H

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <typename T>
class UninitializedAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using ByteBuffer = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

#endif
