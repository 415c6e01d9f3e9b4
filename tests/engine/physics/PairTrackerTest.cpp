// The pair tracker against a plain model: many pairs coming, staying, switching kind and going in a
// scrambled order, with sides dying, must give exactly the model's enters, stays and leaves, each in
// registration order.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "engine/physics/detail/PairTracker.h"

namespace {

struct Proxy {
    uint32_t id = 0;
    bool alive = true;
};

using Tracker = eng::detail::PairTracker<Proxy>;
using Key = std::pair<uint32_t, uint32_t>;

TEST(PairTracker, MatchesAModelOverManySteps) {
    std::mt19937 rng(7);
    std::vector<Proxy> proxies(300);
    for (size_t i = 0; i < proxies.size(); ++i) proxies[i].id = uint32_t(i + 1);
    Tracker tracker;
    std::map<Key, bool> told;  // pairs whose enter went out: their trigger kind
    for (int step = 0; step < 120; ++step) {
        if (step == 60)
            for (size_t i = 0; i < proxies.size(); i += 9) proxies[i].alive = false;
        // This step's touching pairs, each listed twice now and then, in a scrambled order.
        std::map<Key, bool> now;
        std::vector<std::pair<Key, bool>> listed;
        const int count = step % 40 < 20 ? 1500 : 300;  // grows and shrinks: the table rehashes and empties
        for (int n = 0; n < count; ++n) {
            uint32_t a = uint32_t(rng() % 300), b = uint32_t(rng() % 300);
            if (a == b || !proxies[a].alive || !proxies[b].alive) continue;
            Key k{std::min(a, b) + 1, std::max(a, b) + 1};
            bool trigger = ((k.first * 31 + k.second + uint32_t(step / 30)) % 3) == 0;
            auto [it, fresh] = now.emplace(k, trigger);
            if (!fresh) continue;
            listed.push_back({k, trigger});
            if (n % 11 == 0) listed.push_back({k, trigger});
        }
        std::shuffle(listed.begin(), listed.end(), rng);
        tracker.beginStep();
        for (auto& [k, trigger] : listed) {
            Proxy* a = &proxies[k.first - 1];
            Proxy* b = &proxies[k.second - 1];
            if (rng() % 2) std::swap(a, b);
            tracker.add(a, b, trigger);
        }
        tracker.diff();

        // The model: leaves for told pairs that stopped or switched kind (both sides alive), enters
        // for new or switched pairs, stays for the trigger pairs among the rest.
        std::vector<Key> wantLeaves, wantEnters, wantStays;
        for (auto& [k, trigger] : told) {
            const bool live = proxies[k.first - 1].alive && proxies[k.second - 1].alive;
            auto it = now.find(k);
            if (live && (it == now.end() || it->second != trigger)) wantLeaves.push_back(k);
        }
        for (auto& [k, trigger] : now) {
            auto it = told.find(k);
            if (it == told.end() || it->second != trigger) wantEnters.push_back(k);
            else if (trigger) wantStays.push_back(k);
        }
        std::vector<Key> gotLeaves, gotEnters, gotStays;
        for (const Tracker::Pair& p : tracker.leaves()) gotLeaves.push_back({p.a->id, p.b->id});
        for (size_t i : tracker.enters()) gotEnters.push_back({tracker.pairs()[i].a->id, tracker.pairs()[i].b->id});
        std::vector<size_t> stays(tracker.stays().begin(), tracker.stays().end());
        tracker.sortByKey(stays);
        for (size_t i : stays) gotStays.push_back({tracker.pairs()[i].a->id, tracker.pairs()[i].b->id});
        ASSERT_EQ(gotLeaves, wantLeaves) << "step " << step;
        ASSERT_EQ(gotEnters, wantEnters) << "step " << step;
        ASSERT_EQ(gotStays, wantStays) << "step " << step;
        for (size_t i : tracker.enters()) EXPECT_EQ(tracker.pairs()[i].trigger, now.at({tracker.pairs()[i].a->id, tracker.pairs()[i].b->id}));

        // Every enter is told this step (as the world does), so all of this step's pairs are told.
        for (size_t i : tracker.enters()) tracker.pairs()[i].entered = true;
        told = now;
    }
}

}  // namespace
