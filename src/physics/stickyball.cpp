// The sticky ball: the category check, absorbing "Sticky" objects and breaking "Wall"s.
#include "physics/stickyball.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "physics/CatBlocks.h"

namespace constructs {

using namespace eng;

ENG_COMPONENT(stickyball, eng::Component)

void stickyball::reflect(Reflector<stickyball>& r) {
    r.field("size", &stickyball::size)
        .field("grow", &stickyball::grow)
        .field("growX", &stickyball::growX)
        .field("growY", &stickyball::growY)
        .field("growZ", &stickyball::growZ)
        .field("frequency", &stickyball::frequency)
        .field("categorySize1", &stickyball::categorySize1)
        .field("categorySize2", &stickyball::categorySize2)
        .field("categorySize3", &stickyball::categorySize3);
}

namespace {

// Every block of one category: its first collider (its own, else its first descendant's) becomes
// a trigger when unlocked and solid when not.
template <class Marker>
void applyCategory(bool unlocked) {
    for (Marker* block : activeScene().findAll<Marker>())
        if (auto* collider = block->object().template getComponentInChildren<Collider>()) collider->setTrigger(unlocked);
}

}  // namespace

void stickyball::onFirstFrame() { startRoutine("CheckSize", CheckSize()); }

Routine stickyball::CheckSize() {
    // The flags are applied before they are recomputed: a threshold reached now shows on the blocks
    // one period later, and the first run makes every block solid.
    for (;;) {
        PickCats1();
        PickCats2();
        PickCats3();
        Unlock();
        co_await waitSeconds(frequency);
    }
}

void stickyball::PickCats1() { applyCategory<CatBlock1>(categoryUnlocked1); }
void stickyball::PickCats2() { applyCategory<CatBlock2>(categoryUnlocked2); }
void stickyball::PickCats3() { applyCategory<CatBlock3>(categoryUnlocked3); }

void stickyball::Unlock() {
    categoryUnlocked1 = size >= categorySize1;
    categoryUnlocked2 = size >= categorySize2;
    categoryUnlocked3 = size >= categorySize3;
}

void stickyball::onTriggerEnter(const Contact& contact) {
    SceneObject& other = *contact.object;
    if (!other.compareTag("Sticky") || !(size > 0.f)) return;
    SceneObject& ball = object();
    ball.setLocalScale(ball.localScale() + Vec3(growX, growY, growZ));
    size += grow;
    contact.collider->setEnabled(false);
    other.setParent(&ball, true);  // from now on it rolls and scales with the ball
}

void stickyball::onCollisionEnter(const Contact& contact) {
    if (!contact.object->compareTag("Wall")) return;
    destroy(*contact.object);
    // Index 2 is the third child: with two children of its own, the first object the ball took in.
    if (SceneObject* child = object().child(2)) destroy(*child);
}

}  // namespace constructs
