// Builds the state dump from the field registry, so every registered field shows without code here.
#include "engine/app/StateDump.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/ads/RewardedVideo.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/data/FieldCodec.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"

namespace eng {

namespace {
Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

void dumpObject(const SceneObject& o, Json& objects, Json& labels) {
    Json j;
    j["path"] = o.path();
    j["tag"] = o.tag();
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["position"] = vec(o.position());
    j["rotation"] = vec(o.eulerAngles());
    j["scale"] = vec(o.localScale());
    Json comps = Json::array();
    for (auto& c : o.components()) {
        if (c->isDestroyed()) continue;
        Json cj;
        cj["type"] = c->type().name;
        cj["enabled"] = c->enabled();
        for (const FieldInfo* f : c->type().allFields()) cj[f->name] = writeField(*f, *c);
        if (c->type().name == "Label") {
            const FieldInfo* text = c->type().findField("text");
            labels.push_back({{"path", o.path()}, {"text", text ? writeField(*text, *c) : Json("")}, {"visible", c->isActiveAndEnabled()}});
        }
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    objects.push_back(std::move(j));
}

// Depth first in child order, with a stack of our own: how deep a scene nests is up to its data.
void dumpTree(const SceneObject& root, Json& objects, Json& labels) {
    std::vector<const SceneObject*> stack{&root};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        dumpObject(*o, objects, labels);
        const auto& children = o->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (!(*it)->isDestroyed()) stack.push_back(*it);
    }
}
}  // namespace

nlohmann::json dumpState(const Scene& scene) {
    Json out;
    const Time& t = engine().time();
    out["scene"] = scene.name();
    out["buildIndex"] = scene.buildIndex();
    out["frame"] = t.frame;
    out["clock"] = t.clock;
    out["timeScale"] = t.timeScale;
    out["gravity"] = vec(PhysicsWorld::gravity());
    Json objects = Json::array();
    Json labels = Json::array();
    for (SceneObject* root : scene.roots())
        if (!root->isDestroyed()) dumpTree(*root, objects, labels);
    Json ads = Json::array();
    for (auto& r : rewardedVideo().requests()) ads.push_back({{"placement", r.placement}, {"clock", r.atClock}, {"shown", r.shown}});
    out["adRequests"] = std::move(ads);
    out["objects"] = std::move(objects);
    out["labels"] = std::move(labels);
    Json prefs = Json::object();
    for (auto& [key, value] : preferences().entries()) prefs[key] = value;
    out["preferences"] = std::move(prefs);
    Json log = Json::array();
    auto& lines = engine().log().lines();
    size_t from = lines.size() > 200 ? lines.size() - 200 : 0;  // the recent end is what a replay checks
    for (size_t i = from; i < lines.size(); ++i) log.push_back(lines[i]);
    out["log"] = std::move(log);
    return out;
}

bool writeStateDump(const std::string& path, std::string& error) {
    std::ofstream f(path);
    if (!f) {
        error = "cannot write the dump to " + path;
        return false;
    }
    // Text that is not UTF-8 (a profile key, a parser message quoting raw bytes) is written with
    // replacement characters rather than refused.
    f << dumpState(engine().scene()).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    f.flush();
    if (!f) {
        error = "cannot write the dump to " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace eng
