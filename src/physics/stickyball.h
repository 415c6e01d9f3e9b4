// A ball that grows by absorbing objects tagged "Sticky". Pick-up blocks come in three categories:
// while the ball's size is below a category's threshold its blocks are solid; a check that runs
// every `frequency` scaled seconds turns them into triggers once the size reaches it, so the ball
// can take them in. Running into an object tagged "Wall" breaks the wall and one of the ball's children.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {
template <class T>
class Reflector;
}

namespace constructs {

class stickyball : public eng::Component {
public:
    float size = 0.f;     // the ball's size measure; pick-ups need it above 0
    float grow = 0.01f;   // added to size per absorbed object
    float growX = 0.01f;  // added to the local scale per absorbed object, per axis
    float growY = 0.01f;
    float growZ = 0.01f;
    float frequency = 1.f;  // scaled seconds between two runs of the category check
    float categorySize1 = 0.f;  // size at which category 1 blocks become absorbable
    float categorySize2 = 0.f;
    float categorySize3 = 0.f;

    void onFirstFrame() override;
    void onTriggerEnter(const eng::Contact& contact) override;
    void onCollisionEnter(const eng::Contact& contact) override;
    static void reflect(eng::Reflector<stickyball>& r);

    // Read-only, for tests and the state dump.
    bool unlocked1() const { return categoryUnlocked1; }
    bool unlocked2() const { return categoryUnlocked2; }
    bool unlocked3() const { return categoryUnlocked3; }

private:
    // The category check, started by the name "CheckSize" on the first frame; it runs as long as the
    // ball lives and holds while the time scale is 0.
    eng::Routine CheckSize();
    // Apply the current unlock flag to every block of the category.
    void PickCats1();
    void PickCats2();
    void PickCats3();
    // Recompute the three flags from size, each on its own comparison.
    void Unlock();

    bool categoryUnlocked1 = false;
    bool categoryUnlocked2 = false;
    bool categoryUnlocked3 = false;
};

}  // namespace constructs
