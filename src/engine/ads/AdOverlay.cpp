// Drawing of the video stand-in, all from plain coloured quads.
#include "engine/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

namespace {

// Builds the whole overlay by appending coloured quads to a DrawList, from back to front:
// background, video panel with moving bands, progress bar, close box. Nothing is kept between
// calls; the picture follows from the screen size, the times and the closable flag passed in.
// Digits and the cross are also put together from quads, so neither font nor image is needed.
const Vec4 kBackground{0.02f, 0.02f, 0.04f, 1.f};
const Vec4 kVideo{0.08f, 0.10f, 0.22f, 1.f};
const Vec4 kBand{0.20f, 0.35f, 0.70f, 1.f};
const Vec4 kTrack{0.25f, 0.25f, 0.28f, 1.f};
const Vec4 kProgress{0.95f, 0.75f, 0.15f, 1.f};
const Vec4 kCloseLocked{0.30f, 0.30f, 0.32f, 0.9f};
const Vec4 kCloseReady{0.90f, 0.90f, 0.90f, 1.f};
const Vec4 kMark{0.05f, 0.05f, 0.05f, 1.f};
const Vec4 kDigit{0.95f, 0.95f, 0.95f, 1.f};

// With a clip the quad keeps its full rectangle and is cut to the clip when drawn; the pointer is
// read only during the call.
void quad(DrawList& out, PixelRect r, Vec4 colour, const PixelRect* clip = nullptr) {
    DrawQuad q;
    q.rect = r;
    q.color = colour;
    if (clip) {
        q.clipped = true;
        q.clip = *clip;
    }
    out.quads.push_back(q);
}

// Segments a..g as bits 0..6 for the digits 0..9.
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Draws one digit in seven-segment form with its top left corner at x, y. d indexes kSegments
// unchecked and must be 0 to 9.
void digit(DrawList& out, float x, float y, float w, float h, int d) {
    const float t = std::max(2.f, w * 0.2f);  // stroke thickness
    const float half = h * 0.5f;
    const PixelRect seg[7] = {
        {x, y, w, t},                          // a: top
        {x + w - t, y, t, half},               // b: top right
        {x + w - t, y + half, t, half},        // c: bottom right
        {x, y + h - t, w, t},                  // d: bottom
        {x, y + half, t, half},                // e: bottom left
        {x, y, t, half},                       // f: top left
        {x, y + half - t * 0.5f, w, t},        // g: middle
    };
    for (int i = 0; i < 7; ++i)
        if (kSegments[d] & (1u << i)) quad(out, seg[i], kDigit);
}

// Centres the digits in the box, with negative values shown as 0. The total width has one gap
// fewer than digits: in a box 100 high a digit is 56 high and 30.8 wide with gaps of 10.78, so two
// digits take 72.38.
void number(DrawList& out, PixelRect box, int value) {
    const std::string text = std::to_string(std::max(value, 0));
    const float h = box.h * 0.56f;
    const float w = h * 0.55f;
    const float gap = w * 0.35f;
    const float total = static_cast<float>(text.size()) * w + static_cast<float>(text.size() - 1) * gap;
    float x = box.x + (box.w - total) * 0.5f;
    const float y = box.y + (box.h - h) * 0.5f;
    for (char c : text) {
        digit(out, x, y, w, h, c - '0');
        x += w + gap;
    }
}

// Lays two diagonals of 11 overlapping squares each. For a box 100 wide, pad is 25, dot 11 and
// span 39, so the last square ends at 25 + 39 + 11 = 75, as far from the edge as the first. Only
// the width is used, so the box must be square.
void cross(DrawList& out, PixelRect box) {
    constexpr int kSteps = 10;
    const float pad = box.w * 0.25f;
    const float dot = box.w * 0.11f;
    const float span = box.w - 2 * pad - dot;
    for (int i = 0; i <= kSteps; ++i) {
        const float f = span * static_cast<float>(i) / kSteps;
        quad(out, {box.x + pad + f, box.y + pad + f, dot, dot}, kMark);
        quad(out, {box.x + box.w - pad - dot - f, box.y + pad + f, dot, dot}, kMark);
    }
}

}  // namespace

// On 1280 x 720 the side is 0.07 * 720 = 50.4 and the margin 20.16, which puts the left edge at
// 1209.44. The 24 pixel minimum keeps the control usable on small windows. drawAdOverlay takes its
// box from here, so a click test on this rectangle matches what is seen.
PixelRect adCloseButtonRect(Vec2 screen) {
    const float side = std::max(24.f, 0.07f * std::min(screen.x, screen.y));
    const float margin = side * 0.4f;
    return {screen.x - side - margin, margin, side, side};
}

void drawAdOverlay(DrawList& out, Vec2 screen, float elapsedSeconds, float durationSeconds, bool closable) {
    quad(out, {0, 0, screen.x, screen.y}, kBackground);

    // The "video": a 16:9 panel with bright bands drifting across it.
    float vw = screen.x * 0.8f, vh = vw * 9.f / 16.f;
    // Width decides first, then height limits it: 1280 x 720 gives 1024 x 576, which is over 540,
    // so the panel becomes 960 x 540.
    if (vh > screen.y * 0.75f) {
        vh = screen.y * 0.75f;
        vw = vh * 16.f / 9.f;
    }
    const PixelRect video{(screen.x - vw) * 0.5f, (screen.y - vh) * 0.5f, vw, vh};
    quad(out, video, kVideo);
    for (int i = 0; i < 3; ++i) {
        const float speed = vw * (0.15f + 0.07f * static_cast<float>(i));  // pixels per second
        // A band is 0.2 vw wide and its x runs from -0.2 vw to vw before wrapping, so it enters
        // and leaves fully outside the panel and the jump back is not seen. The 0.33 vw per band
        // staggers their starts.
        const float x = std::fmod(elapsedSeconds * speed + vw * 0.33f * static_cast<float>(i), vw + vw * 0.2f) - vw * 0.2f;
        quad(out, {video.x + x, video.y + vh * (0.2f + 0.25f * static_cast<float>(i)), vw * 0.2f, vh * 0.12f}, kBand,
             &video);
    }

    // Progress of the video along the bottom.
    const float barH = std::max(4.f, screen.y * 0.012f);
    const PixelRect track{screen.x * 0.1f, screen.y * 0.93f, screen.x * 0.8f, barH};
    // A duration of zero or less counts as finished, which avoids the division and fills the bar.
    const float done = durationSeconds > 0.f ? std::clamp(elapsedSeconds / durationSeconds, 0.f, 1.f) : 1.f;
    quad(out, track, kTrack);
    quad(out, {track.x, track.y, track.w * done, track.h}, kProgress);

    // The close control: seconds left while locked, a cross once it works.
    const PixelRect close = adCloseButtonRect(screen);
    quad(out, close, closable ? kCloseReady : kCloseLocked);
    // The caller decides when the control unlocks; the elapsed time alone does not turn the number
    // into a cross.
    if (closable) {
        cross(out, close);
    } else {
        // Rounded up, so 4.2 seconds left shows 5 and 0 appears only when no time is left.
        number(out, close, static_cast<int>(std::ceil(std::max(durationSeconds - elapsedSeconds, 0.f))));
    }
}

}  // namespace eng
