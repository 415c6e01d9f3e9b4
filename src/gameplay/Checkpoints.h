// A checkpoint trigger: while the avatar enters or stays inside, the holder records this
// checkpoint's own position (3D contacts: all three coordinates; 2D contacts: x and y).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace game {

class GameMaster;

class Checkpoints final : public eng::Component {
public:
    void onFirstFrame() override;
    void onTriggerEnter(const eng::Contact& contact) override;
    void onTriggerStay(const eng::Contact& contact) override;
    void onTrigger2DEnter(const eng::Contact2D& contact) override;
    void onTrigger2DStay(const eng::Contact2D& contact) override;

private:
    void record3D(const eng::SceneObject& other);
    void record2D(const eng::SceneObject& other);

    eng::Ref<GameMaster> m_GM;  // the holder (tag "Danger"), found on the first frame
};

}  // namespace game
