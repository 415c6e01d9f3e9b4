// An object's component and child lists keep their first elements inside themselves: the same
// results as a std::vector through growing, inserting and erasing, and owned elements freed once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/InlineVector.h"

using eng::detail::InlineVector;

namespace {

struct Counted {
    static inline int alive = 0;
    int value;
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
};

std::vector<int> values(const InlineVector<std::unique_ptr<Counted>, 2>& v) {
    std::vector<int> out;
    for (const auto& p : v) out.push_back(p->value);
    return out;
}

}  // namespace

TEST(InlineVector, OwnedElementsFollowEveryEditAsAVectorWouldAndAreFreedOnce) {
    // Each step runs on both lists; they must agree after every step, inside the list and after it
    // has moved to the heap (two inside), and back below the inline size.
    struct Step {
        char op;  // p push, i insert at, e erase at
        int at;
        int value;
    };
    const std::vector<Step> steps = {
        {'p', 0, 1}, {'p', 0, 2},  // full inside
        {'i', 0, 3},               // grows onto the heap while inserting at the front
        {'p', 0, 4}, {'i', 2, 5}, {'e', 0, 0}, {'e', 3, 0}, {'e', 1, 0},
        {'e', 0, 0}, {'p', 0, 6}, {'i', 1, 7}, {'p', 0, 8}, {'p', 0, 9},
    };
    Counted::alive = 0;
    {
        InlineVector<std::unique_ptr<Counted>, 2> list;
        std::vector<int> expected;
        for (const Step& s : steps) {
            if (s.op == 'p') {
                list.push_back(std::make_unique<Counted>(s.value));
                expected.push_back(s.value);
            } else if (s.op == 'i') {
                list.insert(list.begin() + s.at, std::make_unique<Counted>(s.value));
                expected.insert(expected.begin() + s.at, s.value);
            } else {
                list.erase(list.begin() + s.at);
                expected.erase(expected.begin() + s.at);
            }
            ASSERT_EQ(values(list), expected) << "after " << s.op << " at " << s.at;
            ASSERT_EQ(Counted::alive, int(expected.size()));
        }
        std::vector<int> reversed;
        for (auto it = list.rbegin(); it != list.rend(); ++it) reversed.push_back((*it)->value);
        EXPECT_EQ(reversed, std::vector<int>(expected.rbegin(), expected.rend()));
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(InlineVector, ErasingAValueRemovesEveryCopyAndKeepsTheOrder) {
    int a = 0, b = 0, c = 0;
    InlineVector<int*, 1> list;
    for (int* p : {&a, &b, &a, &c, &a}) list.push_back(p);
    eng::detail::erase(list, &a);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], &b);
    EXPECT_EQ(list[1], &c);
    eng::detail::erase(list, &b);
    eng::detail::erase(list, &c);
    EXPECT_TRUE(list.empty());
}
