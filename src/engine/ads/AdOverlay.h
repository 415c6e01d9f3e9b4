// The desktop stand-in for a rewarded video: full-screen quads in window pixels with a progress bar,
// a countdown and a close control that works once the countdown is over. No text, no textures.
#pragma once

#include "engine/render/DrawList.h"

namespace eng {

// Where the close control sits on a screen of that size (top right, about 7% of the short side).
PixelRect adCloseButtonRect(Vec2 screen);

// Appends the overlay: background, the "video" (bands that move with `elapsed`), the progress bar at
// elapsed / duration, and the close box showing the whole seconds left, or a cross once closable.
void drawAdOverlay(DrawList& out, Vec2 screen, float elapsedSeconds, float durationSeconds, bool closable);

}  // namespace eng
