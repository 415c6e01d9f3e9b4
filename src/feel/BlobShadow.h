// A soft round shadow under a moving object (the avatar, a ball, a boulder): two dark see-through
// discs on the first surface below it, smaller and fainter the higher it is. Cheaper than a shadow
// map: one ray and two blended discs per object per frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace eng {
class MeshRenderer;
}

namespace game {

class BlobShadow final : public eng::Component {
public:
    float size = 1.1f;          // disc diameter at rest, in units of the object's largest scale
    float maxHeight = 8.f;      // units above the surface where the shadow has faded out
    float darkness = 0.42f;     // alpha of the disc's core at rest

    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

    // The disc object (placed each frame; inactive while nothing lies below).
    eng::SceneObject* disc() const { return m_disc.get(); }

    static void reflect(eng::Reflector<BlobShadow>& r);

private:
    eng::Ref<eng::SceneObject> m_disc;
    eng::Ref<eng::MeshRenderer> m_outer, m_inner;
};

}  // namespace game
