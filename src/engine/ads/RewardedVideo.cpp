// The rewarded-video service's states: loading -> ready -> showing (countdown, then closable) -> loading.
#include "engine/ads/RewardedVideo.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Type.h"

namespace eng {

namespace {
// Simulates a rewarded video as a small state machine on real seconds: a load timer, then ready,
// then a countdown, and closing starts the next load. The window loop calls update() once per
// frame and, while isShowing(), sends presses to handlePointer() and paints with drawOverlay() in
// place of running the game. m_showing picks which of the two timers update() moves.
StaticResetRegistrar s_reset([] { rewardedVideo().resetToDefaults(); });
}  // namespace

RewardedVideo& rewardedVideo() {
    static RewardedVideo service;
    return service;
}

void RewardedVideo::resetToDefaults() {
    videoSeconds = kDefaultVideoSeconds;
    m_headless = true;
    m_modeChosen = false;
    m_showing = false;
    m_placement.clear();
    m_elapsed = 0.f;
    m_screen = {1280.f, 720.f};
    m_requests.clear();
    applyDefaultMode();
}

void RewardedVideo::setHeadless(bool on) {
    m_headless = on;
    if (!m_modeChosen) applyDefaultMode();
}

void RewardedVideo::applyDefaultMode() {
    m_mode = m_headless ? AdsMode::Ready : AdsMode::Delay;
    m_loadSeconds = m_headless ? 0.f : kDefaultLoadSeconds;
    startLoad();
}

void RewardedVideo::setMode(AdsMode mode, float seconds) {
    m_mode = mode;
    // A negative, infinite or NaN wait becomes 0, so m_loadLeft is a finite count that update()
    // can bring to zero.
    m_loadSeconds = mode == AdsMode::Delay && std::isfinite(seconds) ? std::max(seconds, 0.f) : 0.f;
    m_modeChosen = true;
    startLoad();
}

void RewardedVideo::startLoad() { m_loadLeft = m_mode == AdsMode::Delay ? m_loadSeconds : 0.f; }

bool RewardedVideo::isReady(const std::string&) const {
    if (m_showing || m_mode == AdsMode::Never) return false;
    return m_mode == AdsMode::Ready || m_loadLeft <= 0.f;
}

void RewardedVideo::show(const std::string& placement) {
    const bool ready = isReady(placement);
    // `ready` was read before any state changes, so a request made during a video is recorded as
    // not ready.
    m_requests.push_back({placement, gameTime().clock, ready});
    if (!ready) return;
    if (m_headless) {
        // m_showing stays false here, so no close() will follow to start the next load.
        startLoad();
        return;
    }
    m_showing = true;
    m_placement = placement;
    m_elapsed = 0.f;
}

void RewardedVideo::update(float realSeconds) {
    // The negated test also rejects NaN, which would otherwise stick in the timers.
    if (!(realSeconds > 0.f)) return;
    if (m_showing) {
        m_elapsed += realSeconds;
    } else if (m_loadLeft > 0.f) {
        m_loadLeft = std::max(0.f, m_loadLeft - realSeconds);
    }
}

float RewardedVideo::secondsLeft() const { return m_showing ? std::max(0.f, videoSeconds - m_elapsed) : 0.f; }

void RewardedVideo::close() {
    if (!canClose()) return;
    m_showing = false;
    m_placement.clear();
    startLoad();
}

bool RewardedVideo::handlePointer(Vec2 pixels) {
    // The hit test uses the size last drawn, so the control is where the player saw it.
    if (!canClose() || !adCloseButtonRect(m_screen).contains(pixels)) return false;
    close();
    return true;
}

void RewardedVideo::drawOverlay(DrawList& out, Vec2 screen) {
    if (!m_showing) return;
    m_screen = screen;
    drawAdOverlay(out, screen, m_elapsed, videoSeconds, canClose());
}

}  // namespace eng
