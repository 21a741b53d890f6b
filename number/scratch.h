// Working arrays of the kernels (inside number/ only): zero-filled, on the
// stack up to INLINE elements and on the heap past that, so that arithmetic
// at the usual precisions allocates nothing for its temporaries.
#pragma once

#include <cstddef>
#include <memory>

template <typename T, std::size_t INLINE = 64>
class scratch {
public:
    explicit scratch(std::size_t n) : count(n) {
        if (n > INLINE) heap = std::make_unique<T[]>(n);   // value-initialised: zeros
        base = heap ? heap.get() : local;
    }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;

    // One pointer, fixed at construction, so that indexing in a loop costs
    // no test of where the elements are.
    T* data() { return base; }
    const T* data() const { return base; }
    T* begin() { return data(); }
    T* end() { return data() + count; }
    std::size_t size() const { return count; }
    T& operator[](std::size_t k) { return data()[k]; }
    const T& operator[](std::size_t k) const { return data()[k]; }

private:
    std::size_t count;
    std::unique_ptr<T[]> heap;
    T local[INLINE]{};
    T* base;
};
