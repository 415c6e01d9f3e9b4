// A turret's range: the tagged objects whose colliders are inside its trigger, in order of entry.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace game {

class RangeChecker final : public eng::Component {
public:
    std::vector<std::string> tags;  // a collider's own object with one of these tags is a candidate

    // The live list (not a copy): one entry per entered collider, so an object with two colliders
    // inside stands in it twice. Entries whose object has gone read as none until the next trigger
    // event of this checker drops them.
    const std::vector<eng::Ref<eng::SceneObject>>& GetValidTargets() const { return m_targets; }
    bool InRange(eng::SceneObject* go) const;

    void onTriggerEnter(const eng::Contact& contact) override;
    void onTriggerLeave(const eng::Contact& contact) override;

    RangeChecker() = default;
    RangeChecker(const RangeChecker& other) : eng::Component(other), tags(other.tags) {}

    static void reflect(eng::Reflector<RangeChecker>& r);

private:
    static bool throughOwnTrigger(const eng::Contact& contact);
    void dropGone();

    std::vector<eng::Ref<eng::SceneObject>> m_targets;
};

}  // namespace game
