// Touching pairs of colliders, step by step: the pairs of this step are compared with the last
// step's to give enters (new), stays (still touching, from the second step on) and leaves (gone).
// Library-free; used by the 3D and the 2D backend. Proxy needs `uint32_t id` and `bool alive`.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng::detail {

template <class Proxy>
class PairTracker {
public:
    struct Pair {
        Proxy* a = nullptr;  // the lower id: the side told first
        Proxy* b = nullptr;
        uint64_t key = 0;
        bool trigger = false;  // a trigger on either side
        bool entered = false;  // its enter went out (so a leave is owed when it ends)
    };

    // Collecting this step's touching pairs (duplicates allowed).
    void beginStep() { m_cur.clear(); }
    void add(Proxy* a, Proxy* b, bool trigger) {
        if (b->id < a->id) std::swap(a, b);
        m_cur.push_back({a, b, (uint64_t(a->id) << 32) | b->id, trigger, false});
    }

    // Compares with the last step. Pairs that lost a side (a dead proxy) are dropped without a
    // leave: that leave went out when the collider went. Afterwards pairs() is this step's set and
    // enters()/stays() index into it; leaves() are copies.
    void diff() {
        std::sort(m_cur.begin(), m_cur.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
        m_cur.erase(std::unique(m_cur.begin(), m_cur.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                    m_cur.end());
        m_leaves.clear();
        m_enters.clear();
        m_stays.clear();
        size_t i = 0, j = 0;
        while (i < m_prev.size() || j < m_cur.size()) {
            if (i < m_prev.size() && !(m_prev[i].a->alive && m_prev[i].b->alive)) {
                ++i;
                continue;
            }
            if (j == m_cur.size() || (i < m_prev.size() && m_prev[i].key < m_cur[j].key)) {
                if (m_prev[i].entered) m_leaves.push_back(m_prev[i]);
                ++i;
            } else if (i == m_prev.size() || m_cur[j].key < m_prev[i].key) {
                m_enters.push_back(j++);
            } else {
                Pair& old = m_prev[i++];
                if (old.trigger != m_cur[j].trigger) {
                    // Switched between trigger and solid: the old kind of contact ends, the new begins.
                    if (old.entered) m_leaves.push_back(old);
                    m_enters.push_back(j++);
                } else if (old.entered) {
                    m_cur[j].entered = true;
                    m_stays.push_back(j++);
                } else {
                    m_enters.push_back(j++);  // its enter could not be told last step
                }
            }
        }
        m_prev.swap(m_cur);
    }

    std::vector<Pair>& pairs() { return m_prev; }
    const std::vector<Pair>& leaves() const { return m_leaves; }
    const std::vector<size_t>& enters() const { return m_enters; }
    const std::vector<size_t>& stays() const { return m_stays; }

    // The told pairs of a proxy that is going, for the leaves owed to the other side.
    template <class Fn>
    void forEachEnteredPairOf(const Proxy* p, Fn&& fn) const {
        for (const Pair& pair : m_prev)
            if ((pair.a == p || pair.b == p) && pair.entered && pair.a->alive && pair.b->alive) fn(pair);
    }

    void clear() {
        m_prev.clear();
        m_cur.clear();
        m_leaves.clear();
        m_enters.clear();
        m_stays.clear();
    }

private:
    std::vector<Pair> m_prev;  // after diff(): this step's pairs
    std::vector<Pair> m_cur;
    std::vector<Pair> m_leaves;
    std::vector<size_t> m_enters;
    std::vector<size_t> m_stays;
};

}  // namespace eng::detail
