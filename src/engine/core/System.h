// An engine service that joins the frame at fixed points (physics, navigation, UI, rendering, ...).
#pragma once

namespace eng {

class Scene;

class System {
public:
    virtual ~System() = default;
    // Step 1: after input is latched (UI clicks call their bound operations here).
    virtual void beginFrame() {}
    // Step 3, per physics step: before the simulation (transforms to bodies), the simulation, and after
    // every system has simulated, contact delivery.
    virtual void prePhysicsStep(float /*h*/) {}
    virtual void simulate(float /*h*/) {}
    virtual void deliverContacts() {}
    // Step 5: navigation agents move their objects.
    virtual void afterFrame() {}
    // Step 8.
    virtual void render() {}
    // After the frame (and any scene swap): commits, bookkeeping.
    virtual void endFrame() {}
    // The swap: before the old scene is destroyed, and once the new one is built (before onCreate).
    virtual void sceneUnloading(Scene&) {}
    virtual void sceneBuilt(Scene&) {}
    // After every component of the new scene had onCreate/onEnable.
    virtual void sceneStarted(Scene&) {}
    // Lower first.
    virtual int order() const { return 0; }
};

}  // namespace eng
