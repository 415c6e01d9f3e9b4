// The game's window: an SDL2 window with an OpenGL 3.3 core or OpenGL ES 3.0 context, and the
// translation of its events into the engine's input (keys, the mouse as pointer 0, each finger as
// pointer 1 and up).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/math/Types.h"
#include "engine/render/GlProfile.h"

namespace eng {

class Window {
public:
    // Fingers held at once beyond this are ignored.
    static constexpr int kMaxFingers = 10;

    Window();
    ~Window();  // closes
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A resizable window of w × h (points) with its context current; the engine's screen size
    // becomes its drawable size. False with lastError() (also copied to *error) when SDL or the
    // driver refuses.
    bool open(int w, int h, const std::string& title, GlProfile profile, bool hidden = false,
              std::string* error = nullptr);
    void close();
    bool isOpen() const;
    GlProfile profile() const;
    const std::string& lastError() const;
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)": what the driver made.
    const std::string& contextDescription() const;

    // Feeds this poll's events to `input`. Mouse moves are fed only while the left button is held
    // (touch screens have no hover); touches that SDL also turns into mouse events are fed once, as
    // fingers; a resize sets the engine's screen size.
    void pollEvents(Input& input);
    // The window was closed or the program asked to quit (stays set).
    bool quitRequested() const;
    // The last pollEvents saw the window lose / regain the keyboard focus. Only an explicit event
    // counts: a screen without a window manager may never send one.
    bool focusLost() const;
    bool focusGained() const;

    // F11 went down during the last pollEvents (the key is fed to the input as well); reading clears it.
    bool takeFullscreenToggle();
    void toggleFullscreen();
    bool isFullscreen() const;
    // Vertical sync where the driver has it (on by default); without it swap() paces frames itself.
    void setVsync(bool on);

    // Shows the frame. Without vertical sync (offscreen, Xvfb) it waits for the GPU to finish, so
    // frames never queue up unboundedly.
    void swap();
    Vec2 drawableSize() const;  // pixels
    // The back buffer as a PNG: call after drawing and before swap(). See Screenshot.h.
    bool saveScreenshot(const std::string& pngPath);

private:
    bool openContext(int w, int h, const std::string& title, GlProfile profile, bool hidden);

    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace eng
