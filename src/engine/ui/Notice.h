// The engine's notice: one short line the game must tell the player whatever is on screen (progress
// that cannot be saved), drawn by the UI system as a banner across the top of the window, over every
// scene and its canvases. Set and cleared between frames or inside one; it stays until cleared.
#pragma once

#include <string>

#include "engine/render/DrawList.h"

namespace eng {

// Shows `text` (replacing any notice shown); an empty text clears it.
void showNotice(std::string text);
void clearNotice();
// The notice on screen, or empty (the state dump writes it).
const std::string& currentNotice();

// Appends the banner (a dark band and the text) to `out` for a window of `screen` pixels; nothing
// without a notice. Called by the UI system after every canvas has drawn.
void drawNotice(DrawList& out, Vec2 screen);

}  // namespace eng
