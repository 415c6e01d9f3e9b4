// The renderer of headless runs and tests: draws nothing, counts what it was given.
#pragma once

#include "engine/render/RenderBackend.h"

namespace eng {

class NullRenderer final : public RenderBackend {
public:
    struct Counts {
        int meshes = 0;
        int lines = 0;
        int quads = 0;
        bool camera = false;
    };

    const char* name() const override { return "null"; }
    void draw(const RenderFrame& frame) override;

    int frames() const { return m_frames; }
    const Counts& lastFrame() const { return m_last; }

private:
    int m_frames = 0;
    Counts m_last;
};

}  // namespace eng
