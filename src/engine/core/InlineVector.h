// A vector that keeps its first N elements inside itself: an object's components and children.
// Most objects of a level have one or two components and no children, so this saves each of them
// a separate allocation (and the vector's third word) without changing how the lists are walked.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

namespace eng::detail {

template <class T, uint32_t N>
class InlineVector {
    static_assert(N >= 1, "an inline vector keeps at least one element inside");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    InlineVector() {}
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;
    ~InlineVector() {
        clear();
        if (onHeap()) std::allocator<T>().deallocate(m_heap, m_capacity);
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* begin() { return onHeap() ? m_heap : m_inline; }
    T* end() { return begin() + m_size; }
    const T* begin() const { return onHeap() ? m_heap : m_inline; }
    const T* end() const { return begin() + m_size; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    T& operator[](size_t i) { return begin()[i]; }
    const T& operator[](size_t i) const { return begin()[i]; }

    void push_back(T value) {
        if (m_size == m_capacity) grow();
        std::construct_at(begin() + m_size, std::move(value));
        ++m_size;
    }
    // Keeps the order of the others, as std::vector's does.
    iterator insert(const_iterator pos, T value) {
        const size_t at = size_t(pos - begin());
        push_back(std::move(value));
        std::rotate(begin() + at, end() - 1, end());
        return begin() + at;
    }
    iterator erase(const_iterator pos) {
        const size_t at = size_t(pos - begin());
        std::move(begin() + at + 1, end(), begin() + at);
        std::destroy_at(end() - 1);
        --m_size;
        return begin() + at;
    }
    void clear() {
        std::destroy(begin(), end());
        m_size = 0;
    }

private:
    bool onHeap() const { return m_capacity > N; }
    void grow() {
        const uint32_t capacity = m_capacity * 2;
        T* heap = std::allocator<T>().allocate(capacity);
        std::uninitialized_move(begin(), end(), heap);
        std::destroy(begin(), end());
        if (onHeap()) std::allocator<T>().deallocate(m_heap, m_capacity);
        m_heap = heap;
        m_capacity = capacity;
    }

    union {
        T m_inline[N];
        T* m_heap;
    };
    uint32_t m_size = 0;
    uint32_t m_capacity = N;
};

// std::erase for an inline vector: removes every element equal to `value`.
template <class T, uint32_t N, class U>
void erase(InlineVector<T, N>& v, const U& value) {
    for (auto it = v.begin(); it != v.end();)
        it = *it == value ? v.erase(it) : it + 1;
}

}  // namespace eng::detail
