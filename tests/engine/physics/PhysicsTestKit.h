// Small helpers for the physics tests: objects made in code and a component that records contacts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace eng;

inline constexpr float kStep = 1.f / 50.f;

// What one object was told, kept outside the object so it can be read after the object is gone.
struct Journal {
    struct Entry {
        std::string kind;  // "enter", "stay", "leave", "collision", "enter2d", "stay2d"
        Contact contact;
        Contact2D contact2d;
        uint64_t frame = 0;
    };
    std::vector<Entry> entries;

    int count(const std::string& kind) const {
        int n = 0;
        for (auto& e : entries) n += e.kind == kind;
        return n;
    }
    // One letter per frame from `from` to `to` (E enter, S stay, L leave, C collision, - nothing;
    // several in one frame are bracketed together), e.g. "--ESSSL--".
    std::string pattern(uint64_t from, uint64_t to) const {
        std::string out;
        for (uint64_t f = from; f <= to; ++f) {
            std::string here;
            for (auto& e : entries)
                if (e.frame == f) here += letter(e.kind);
            out += here.empty() ? "-" : here.size() == 1 ? here : "(" + here + ")";
        }
        return out;
    }

private:
    static char letter(const std::string& k) {
        if (k == "enter" || k == "enter2d") return 'E';
        if (k == "stay" || k == "stay2d") return 'S';
        if (k == "leave") return 'L';
        return 'C';
    }
};

// Records every contact callback its object gets, with the frame it came in.
struct ContactLog : Component {
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    void onTriggerEnter(const Contact& c) override { add("enter", c); }
    void onTriggerStay(const Contact& c) override { add("stay", c); }
    void onTriggerLeave(const Contact& c) override { add("leave", c); }
    void onCollisionEnter(const Contact& c) override { add("collision", c); }
    void onTrigger2DEnter(const Contact2D& c) override { journal->entries.push_back({"enter2d", {}, c, engine().time().frame}); }
    void onTrigger2DStay(const Contact2D& c) override { journal->entries.push_back({"stay2d", {}, c, engine().time().frame}); }

private:
    void add(const char* kind, const Contact& c) { journal->entries.push_back({kind, c, {}, engine().time().frame}); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override {
        resetAll();
        journals().clear();
    }

    Scene& scene() { return engine().scene(); }
    SceneObject& make(const std::string& name, Vec3 pos = Vec3(0.f)) {
        SceneObject& o = scene().createObject(name);
        o.setPosition(pos);
        return o;
    }
    SceneObject& ground(float y = 0.f) {
        SceneObject& g = make("Ground", {0.f, y - 0.5f, 0.f});
        g.addComponent<BoxCollider>()->size = {40.f, 1.f, 40.f};
        return g;
    }
    SceneObject& ball(const std::string& name, Vec3 pos, float radius = 0.5f) {
        SceneObject& o = make(name, pos);
        o.addComponent<SphereCollider>()->radius = radius;
        o.addComponent<RigidBody>();
        return o;
    }
    static RigidBody& body(SceneObject& o) { return *o.getComponent<RigidBody>(); }
    // What the object's components are told from now on.
    static Journal& watch(SceneObject& o) {
        auto* l = o.getComponent<ContactLog>();
        if (!l) l = o.addComponent<ContactLog>();
        journals().push_back(l->journal);
        return *l->journal;
    }
    static std::vector<std::shared_ptr<Journal>>& journals() {
        static std::vector<std::shared_ptr<Journal>> kept;
        return kept;
    }
    void steps(int n) { engine().runFrames(n, kStep); }
    uint64_t frame() { return engine().time().frame; }
};

}  // namespace physics_test
