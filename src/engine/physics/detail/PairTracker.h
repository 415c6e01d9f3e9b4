// Touching pairs of colliders, step by step: each pair touching this step is looked up among the
// pairs already known (a flat hash table by the two ids), so a pair that goes on touching costs one
// look-up and nothing is re-sorted. Enters (new pairs), stays (still touching, from the second step
// on) and leaves (gone) come out sorted by the colliders' registration order.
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
        uint32_t seen = 0;     // the last step it was touching (a pair missing a step goes at once)
        bool trigger = false;  // a trigger on either side
        bool entered = false;  // its enter went out (so a leave is owed when it ends)
    };

    // Collecting this step's touching pairs (duplicates allowed).
    void beginStep() { ++m_step; }
    // Hints for a pair that add() will be given soon: its table slot (far ahead), then its record
    // (nearer, once the slot has arrived). Nothing changes.
    void prefetchSlot(const Proxy* a, const Proxy* b) const {
        if (m_table.empty()) return;
        __builtin_prefetch(&m_table[hashOf(keyOf(a, b)) & (m_table.size() - 1)]);
    }
    void prefetchPair(const Proxy* a, const Proxy* b) const {
        if (m_table.empty()) return;
        const uint32_t idx = m_table[hashOf(keyOf(a, b)) & (m_table.size() - 1)];
        if (idx != kEmpty) __builtin_prefetch(&m_pairs[idx]);
    }
    void add(Proxy* a, Proxy* b, bool trigger) {
        if (b->id < a->id) std::swap(a, b);
        const uint64_t key = keyOf(a, b);
        uint32_t& slot = findSlot(key);
        if (slot == kEmpty) {
            slot = uint32_t(m_pairs.size());
            m_pairs.push_back({a, b, key, m_step, trigger, false});
            if (++m_used * 2 > m_table.size()) grow();
            return;
        }
        Pair& p = m_pairs[slot];
        if (p.seen == m_step) return;
        p.seen = m_step;
        if (p.trigger != trigger) {
            // Switched between trigger and solid: the old kind of contact ends, the new begins.
            if (p.entered) m_switched.push_back(p);
            p.trigger = trigger;
            p.entered = false;
        }
    }

    // Ends the step: pairs not touching any more give leaves (when their enter went out); pairs that
    // lost a side (a dead proxy) are dropped without one, as that leave went out when the collider
    // went. Afterwards pairs() is this step's set and enters()/stays() index into it; leaves() are
    // copies.
    void diff() {
        m_leaves.clear();
        m_enters.clear();
        m_stays.clear();
        m_leaves.swap(m_switched);
        for (size_t i = 0; i < m_pairs.size();) {
            Pair& p = m_pairs[i];
            const bool live = p.a->alive && p.b->alive;
            if (live && p.seen == m_step) {
                // Only trigger pairs stay: a solid pair's one event is its enter.
                if (!p.entered) m_enters.push_back(i);
                else if (p.trigger) m_stays.push_back(i);
                ++i;
                continue;
            }
            if (live && p.entered) m_leaves.push_back(p);
            erase(i);
        }
        auto byKey = [this](size_t x, size_t y) { return m_pairs[x].key < m_pairs[y].key; };
        std::sort(m_enters.begin(), m_enters.end(), byKey);
        std::sort(m_leaves.begin(), m_leaves.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    }

    std::vector<Pair>& pairs() { return m_pairs; }
    const std::vector<Pair>& leaves() const { return m_leaves; }
    const std::vector<size_t>& enters() const { return m_enters; }
    // Trigger pairs still touching, in no particular order (the order of the pair list, the same on
    // every run): sort what is delivered with sortByKey.
    const std::vector<size_t>& stays() const { return m_stays; }
    void sortByKey(std::vector<size_t>& indices) const {
        std::sort(indices.begin(), indices.end(), [this](size_t x, size_t y) { return m_pairs[x].key < m_pairs[y].key; });
    }

    // The told pairs of a proxy that is going, for the leaves owed to the other side.
    template <class Fn>
    void forEachEnteredPairOf(const Proxy* p, Fn&& fn) const {
        for (const Pair& pair : m_pairs)
            if ((pair.a == p || pair.b == p) && pair.entered && pair.a->alive && pair.b->alive) fn(pair);
    }

    void clear() {
        m_pairs.clear();
        m_table.assign(m_table.size(), kEmpty);
        m_used = 0;
        m_leaves.clear();
        m_switched.clear();
        m_enters.clear();
        m_stays.clear();
    }

private:
    static constexpr uint32_t kEmpty = 0xffffffffu;

    static uint64_t keyOf(const Proxy* a, const Proxy* b) {
        return a->id < b->id ? (uint64_t(a->id) << 32) | b->id : (uint64_t(b->id) << 32) | a->id;
    }

    static size_t hashOf(uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return size_t(key);
    }

    // The table slot holding `key`'s pair index, or the empty slot where it would go.
    uint32_t& findSlot(uint64_t key) {
        if (m_table.empty()) m_table.assign(64, kEmpty);
        const size_t mask = m_table.size() - 1;
        for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask)
            if (m_table[i] == kEmpty || m_pairs[m_table[i]].key == key) return m_table[i];
    }

    void grow() {
        std::vector<uint32_t> old(m_table.size() * 2, kEmpty);
        old.swap(m_table);
        const size_t mask = m_table.size() - 1;
        for (uint32_t idx : old) {
            if (idx == kEmpty) continue;
            size_t i = hashOf(m_pairs[idx].key) & mask;
            while (m_table[i] != kEmpty) i = (i + 1) & mask;
            m_table[i] = idx;
        }
    }

    // Removes pair i: its slot is emptied (later slots of its run shift back), the last pair moves in.
    void erase(size_t i) {
        const size_t mask = m_table.size() - 1;
        size_t hole = hashOf(m_pairs[i].key) & mask;
        while (m_table[hole] != uint32_t(i)) hole = (hole + 1) & mask;
        for (size_t j = (hole + 1) & mask; m_table[j] != kEmpty; j = (j + 1) & mask) {
            const size_t home = hashOf(m_pairs[m_table[j]].key) & mask;
            // Shift back an entry whose home is not inside (hole, j].
            if (((j - home) & mask) >= ((j - hole) & mask)) {
                m_table[hole] = m_table[j];
                hole = j;
            }
        }
        m_table[hole] = kEmpty;
        --m_used;
        const size_t last = m_pairs.size() - 1;
        if (i != last) {
            m_pairs[i] = m_pairs[last];
            size_t s = hashOf(m_pairs[i].key) & mask;
            while (m_table[s] != uint32_t(last)) s = (s + 1) & mask;
            m_table[s] = uint32_t(i);
        }
        m_pairs.pop_back();
    }

    std::vector<Pair> m_pairs;     // every known pair; after diff(): this step's set
    std::vector<uint32_t> m_table; // open addressing: indices into m_pairs
    size_t m_used = 0;
    // Steps counted in 32 bits: only this step's and the last step's counts are ever compared, as
    // a pair that missed a step is gone after it, so the count may wrap.
    uint32_t m_step = 0;
    std::vector<Pair> m_leaves;
    std::vector<Pair> m_switched;  // ended by a switch of kind during this step's collection
    std::vector<size_t> m_enters;
    std::vector<size_t> m_stays;
};

}  // namespace eng::detail
