// The store's picture of a cannon, drawn from the cannon's own template with the game's renderer:
// the cannon alone in a three-quarter view, lit like a level, on a transparent background. The
// picture tool (tools/render_cannons.cpp) writes them to assets/cannons/; a test draws them again
// and compares, so the store always shows the cannon the level places.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Template.h"
#include "engine/render/Screenshot.h"

namespace eng {
class Window;
}

namespace game {

// A hidden kWidth × kHeight window (on the display, else on SDL's offscreen driver) with the GL
// renderer as the engine's backend: where the pictures are drawn.
class PortraitStudio {
public:
    PortraitStudio();
    ~PortraitStudio();  // puts the null renderer back, then closes the window
    // False with the reason when neither a display nor the offscreen driver gives a GL context.
    bool open(std::string& why);

private:
    std::unique_ptr<eng::Window> m_window;
};

struct CannonPortrait {
    // Drawn at kWidth × kHeight and kept at half that in each direction, each kept pixel the
    // average of four drawn ones: smooth edges, and a picture about the size a card shows it at on
    // a phone (the card is 240 × 150 of the 1280 × 720 canvas), so the store decodes and holds a
    // quarter of the pixels.
    static constexpr int kWidth = 800;  // pixels
    static constexpr int kHeight = 500;

    // Draws `cannon`, reads it back and halves it. Needs a current GL context whose drawable is kWidth × kHeight
    // and the GL renderer set as the RenderSystem's backend; replaces the active scene. False when
    // nothing could be read back.
    static bool render(const eng::Template& cannon, eng::PixelImage& out);

    // The asset path of cannon N's picture ("cannons/Buyable_5.png"), relative to assets/.
    static std::string assetPath(int cannon);

    // How far two pictures are apart: the mean absolute difference per channel (0..255) and the
    // share of pixels where some channel differs by more than 24. Pictures of different sizes
    // compare as entirely different (255, 1).
    struct Difference {
        double meanAbs = 0;
        double shareFar = 0;
    };
    static Difference compare(const eng::PixelImage& a, const eng::PixelImage& b);
};

}  // namespace game
