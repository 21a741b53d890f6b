// Working arrays of the kernels (inside number/ only): zero-filled, on the
// stack up to INLINE elements and on the heap past that, so that arithmetic
// at the usual precisions allocates nothing for its temporaries.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

template <typename T, std::size_t INLINE = 64>
class scratch {
    static_assert(std::is_trivial_v<T>);

public:
    // Only the n elements in use are zeroed: most arrays are short, and
    // clearing all INLINE of them cost more than the arithmetic on them.
    explicit scratch(std::size_t n) : count(n) {
        if (n > INLINE) {
            heap = std::make_unique<T[]>(n);   // value-initialised: zeros
            base = heap.get();
        } else {
            base = reinterpret_cast<T*>(local);
            std::memset(base, 0, n * sizeof(T));
        }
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
    alignas(T) unsigned char local[INLINE * sizeof(T)];   // the elements while they fit
    T* base;
};
