// Plays a level by a route of rules (press the jump button when the ball reaches x = 12, ...) and
// writes what it pressed, frame by frame, as a replay file that the game plays back exactly.
//
//   autopilot ROUTE.json OUT.json
//
// A route: {"scene": "Level1", "frames": 4000, "ads": "ready", "steps": [
//   {"x": 12.5, "click": "Jump Button"},            when the avatar's x reaches 12.5
//   {"frame": 30, "click": "Play Button"},          at an absolute frame
//   {"after": 20, "press": "Jetpack Button"},       20 frames after the previous step
//   {"ended": true, "after": 30, "click": "Revive"} 30 frames after the level ended
//   {"scene": "Level2", "after": 10, ...}            once that scene is running
//   {"after": 1, "pointer": "move", "id": 1, "x": 600, "y": 360}   a raw pointer (a drag), window pixels
// ]}. Steps run in order; each waits for its condition. The run stops after "frames" frames.
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/app/Replay.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"

using namespace eng;
using nlohmann::json;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: autopilot ROUTE.json OUT.json\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    json route = json::parse(in, nullptr, true, true);
    Options o;
    o.headless = true;
    o.scene = route.value("scene", "");
    o.ads = route.value("ads", "");
    o.prefs = "/tmp/autopilot-prefs.sqlite";
    std::remove(o.prefs.c_str());
    std::string error;
    if (!startGame(o, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    Replay replay;
    replay.locateControl = locateControl;
    json events = json::array();
    const json& steps = route["steps"];
    size_t next = 0;
    uint64_t lastStepFrame = 0, endedAt = 0, sceneAt = 0;
    std::string sceneName = activeScene().name();
    int frames = route.value("frames", 4000);
    for (int i = 0; i < frames; ++i) {
        uint64_t frame = engine().time().frame + 1;
        if (activeScene().name() != sceneName) {
            sceneName = activeScene().name();
            sceneAt = frame;
            endedAt = 0;
        }
        if (timeScale() == 0.f && endedAt == 0) endedAt = frame;
        if (timeScale() != 0.f) endedAt = 0;
        while (next < steps.size()) {
            const json& s = steps[next];
            bool ready = true;
            if (s.contains("scene")) ready = ready && sceneName == s["scene"].get<std::string>() && sceneAt > 0;
            if (s.contains("ended")) ready = ready && endedAt > 0;
            uint64_t base = s.contains("ended") ? endedAt : s.contains("scene") ? sceneAt : lastStepFrame;
            if (s.contains("after")) ready = ready && frame >= base + s["after"].get<uint64_t>();
            if (s.contains("frame")) ready = ready && frame >= s["frame"].get<uint64_t>();
            if (s.contains("x") && !s.contains("pointer")) {  // a pointer's x is where it is
                SceneObject* p = findWithTag("Player");
                ready = ready && p && p->position().x >= s["x"].get<float>();
            }
            if (!ready) break;
            json e = json::object();
            for (auto& [k, v] : s.items())
                if (k == "click" || k == "press" || k == "release" || k == "key" || k == "keyDown" || k == "keyUp" ||
                    k == "pointer" || k == "id" || k == "x" || k == "y")
                    e[k] = v;
            e["frame"] = frame;
            if (!replay.parse(json{{"events", json::array({e})}}, argv[1], error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 2;
            }
            events.push_back(e);
            lastStepFrame = frame;
            ++next;
        }
        headlessFrame(o, &replay);
        int trace = route.value("trace", 0);
        if (trace > 0 && i % trace == 0)
            if (SceneObject* p = route.contains("traceObject") ? findObject(route["traceObject"].get<std::string>())
                                                                : findWithTag("Player")) {
                auto* rb = p->getComponent<RigidBody>();
                Vec3 v = rb ? rb->velocity() : Vec3(0.f);
                std::printf("f %d t %.2f x %.2f y %.2f vx %.2f vy %.2f scale %g\n", i, engine().time().clock, p->position().x,
                            p->position().y, v.x, v.y, timeScale());
            }
    }
    if (next < steps.size()) std::fprintf(stderr, "warning: route step %zu never became ready\n", next);
    std::ofstream out(argv[2]);
    json result{{"scene", o.scene}, {"frames", frames}, {"events", events}};
    for (const char* key : {"expect", "ads", "about"})  // carried over for the replay test
        if (route.contains(key)) result[key] = route[key];
    out << result.dump(1) << "\n";
    SceneObject* p = findWithTag("Player");
    std::printf("scene %s, frame %llu, clock %.2f, time scale %g, player x %.2f\n", activeScene().name().c_str(),
                static_cast<unsigned long long>(engine().time().frame), engine().time().clock, timeScale(),
                p ? p->position().x : 0.f);
    return 0;
}
