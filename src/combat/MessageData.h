// The message types of the combat bus and the payloads they carry.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace game {

enum class MessageType : int32_t { DAMAGED = 0, HEALTHCHANGED = 1, DIED = 2 };
std::span<const eng::EnumEntry<MessageType>> enumEntries(MessageType);

// The base of every payload. A sender makes a fresh one per message; receivers only read it during
// the call and keep nothing of it.
class MessageData {
public:
    virtual ~MessageData() = default;

protected:
    MessageData() = default;
};

class DamageData final : public MessageData {
public:
    int32_t damage = 0;  // health points to remove (a negative value heals)
};

class DeathData final : public MessageData {
public:
    eng::Ref<eng::SceneObject> attacker;  // the `go` of the DAMAGED message that killed
    eng::Ref<eng::SceneObject> attacked;  // the object that died
};

class HealthData final : public MessageData {
public:
    int32_t maxHealth = 0;
    int32_t curHealth = 0;  // after the change
};

}  // namespace game
