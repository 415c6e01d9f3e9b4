// The local rewarded-video service. It loads for a while, then a video is ready; showing one covers
// the window with a stand-in that counts down and can be closed once the countdown is over, while the
// runner holds the game (it stops calling engine().frame(), as a phone suspends an app behind an ad).
// Loading and the countdown run on real seconds handed in by the runner, never on the game clock.
// Headless, a shown video is recorded and over at once.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/AdRequest.h"
#include "engine/ads/AdsMode.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList.h"

namespace eng {

class RewardedVideo {
public:
    static constexpr float kDefaultLoadSeconds = 3.f;   // the window's load time unless --ads says otherwise
    static constexpr float kDefaultVideoSeconds = 5.f;  // the stand-in video's countdown

    float videoSeconds = kDefaultVideoSeconds;  // real seconds before the close control works

    // Headless (the default after resetAll()): videos end at once and the mode defaults to Ready. In a
    // window the mode defaults to Delay 3 s. A mode set by setMode() is kept either way.
    void setHeadless(bool on);
    bool headless() const { return m_headless; }

    // Starts the first load now: Delay waits `seconds` from this call.
    void setMode(AdsMode mode, float seconds = kDefaultLoadSeconds);
    AdsMode mode() const { return m_mode; }
    float loadSeconds() const { return m_loadSeconds; }

    // Every placement shares the one loaded video. Never while a video is showing.
    bool isReady(const std::string& placement) const;
    // Returns at once. Recorded in every case; shows only when ready (headless: finished at once).
    void show(const std::string& placement);

    // Real time passed while the runner ran (or held) the game: counts down the video, else the load.
    void update(float realSeconds);

    bool isShowing() const { return m_showing; }
    const std::string& showingPlacement() const { return m_placement; }
    float secondsLeft() const;  // of the countdown; 0 when the video may be closed
    bool canClose() const { return m_showing && secondsLeft() <= 0.f; }
    // Ends the video if its countdown is over (a close before that is ignored); the next load starts.
    void close();

    // A press at `pixels` (window pixels) while the video shows: true when it hit the close control
    // and closed the video. The layout is that of the last drawOverlay() (1280×720 before any).
    bool handlePointer(Vec2 pixels);
    // Appends the stand-in's quads while a video shows; nothing otherwise.
    void drawOverlay(DrawList& out, Vec2 screen);

    const std::vector<AdRequest>& requests() const { return m_requests; }

    // Headless, Ready, nothing showing, no requests (what resetAll() does).
    void resetToDefaults();

private:
    void applyDefaultMode();
    void startLoad();

    AdsMode m_mode = AdsMode::Ready;
    float m_loadSeconds = 0.f;
    float m_loadLeft = 0.f;      // real seconds until the next video is ready (Delay)
    float m_elapsed = 0.f;       // real seconds the current video has shown
    bool m_headless = true;
    bool m_modeChosen = false;   // setMode() was called: the headless flag no longer picks the mode
    bool m_showing = false;
    std::string m_placement;
    Vec2 m_screen{1280.f, 720.f};
    std::vector<AdRequest> m_requests;
};

// The process's service.
RewardedVideo& rewardedVideo();

}  // namespace eng
