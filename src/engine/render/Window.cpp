// SDL2 window, GL context and event translation.
#include "engine/render/Window.h"

#include <array>

#include <SDL.h>

#include "engine/render/DrawList.h"
#include "engine/render/GlApi.h"
#include "engine/render/Screenshot.h"

namespace eng {

namespace {

// Letters and digits map by offset, so Key must keep A to Z and Num0 to Num9 consecutive: SDLK_c
// becomes Key::A + 2. Both Enter keys give the same Key. Anything unlisted becomes Unknown, which
// pollEvents drops.
Key keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_F11: return Key::F11;
        default: return Key::Unknown;
    }
}

}  // namespace

// The state Window keeps between calls. window, context and videoStarted each record one finished
// stage of openContext, and close() undoes just those that are set.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlProfile profile = GlProfile::Core33;
    bool videoStarted = false;
    bool quit = false;
    bool focusLost = false;
    bool focusGained = false;
    bool fullscreen = false;
    // Stays set until takeFullscreenToggle() reads it, unlike the two focus flags, which
    // pollEvents resets on each call.
    bool fullscreenAsked = false;
    std::string error;
    std::string description;
    // Finger slot i is pointer i + 1 while held.
    std::array<SDL_FingerID, kMaxFingers> fingers{};
    std::array<bool, kMaxFingers> held{};

    // A released slot keeps its old finger id, so an id counts only while held is set.
    int slotOf(SDL_FingerID id) const {
        for (int i = 0; i < kMaxFingers; ++i)
            if (held[i] && fingers[i] == id) return i;
        return -1;
    }
    // A repeated down of the same finger gets its existing slot back. Otherwise the lowest free
    // slot is taken, so pointer numbers are reused after release; -1 means all slots are held and
    // the new finger is ignored.
    int claimSlot(SDL_FingerID id) {
        if (int s = slotOf(id); s >= 0) return s;
        for (int i = 0; i < kMaxFingers; ++i)
            if (!held[i]) {
                held[i] = true;
                fingers[i] = id;
                return i;
            }
        return -1;
    }
    Vec2 drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Mouse coordinates come in window points; the 2D layer works in drawable pixels.
    Vec2 mouseToPixels(int x, int y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        Vec2 d = drawable();
        // On a high-DPI screen an 800 x 600 window may have a 1600 x 1200 drawable; the scale is
        // then 2 and a click at (100, 50) becomes (200, 100). A zero window size falls back to a
        // scale of 1.
        float sx = w > 0 ? d.x / static_cast<float>(w) : 1.f;
        float sy = h > 0 ? d.y / static_cast<float>(h) : 1.f;
        return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    }
};

Window::Window() : m(std::make_unique<Impl>()) {}

Window::~Window() { close(); }

bool Window::open(int w, int h, const std::string& title, GlProfile profile, bool hidden, std::string* error) {
    bool ok = openContext(w, h, title, profile, hidden);
    if (!ok && error) *error = m->error;
    return ok;
}

// Works in stages: video subsystem, attributes, window, context, GL functions. A failure after the
// first stage stores its message and calls close(), so no half-open window remains.
bool Window::openContext(int w, int h, const std::string& title, GlProfile profile, bool hidden) {
    // Lets an already open window be opened again, for instance with another profile.
    close();
    m->error.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m->error = std::string("video: ") + SDL_GetError();
        return false;
    }
    m->videoStarted = true;
#ifdef __EMSCRIPTEN__
    profile = GlProfile::Es30;  // the browser offers WebGL 2, which is OpenGL ES 3.0
#endif
    m->profile = profile;
    // SDL keeps these attributes globally and uses them when creating the window and context, so
    // leftovers are dropped and the new values set before either exists.
    SDL_GL_ResetAttributes();
    if (profile == GlProfile::Core33) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m->window) {
        m->error = std::string("window: ") + SDL_GetError();
        close();
        return false;
    }
    m->context = SDL_GL_CreateContext(m->window);
    if (!m->context || SDL_GL_MakeCurrent(m->window, m->context) != 0) {
        // The SDL message is copied before close(), whose own SDL calls could replace it.
        m->error = std::string(glProfileName(profile)) + " context: " + SDL_GetError();
        close();
        return false;
    }
    const char* missing = nullptr;
    // Requested only after the context was made current above.
    const gl::Api* api = gl::api(&missing);
    if (!api) {
        m->error = std::string(glProfileName(profile)) + ": missing " + (missing ? missing : "?");
        close();
        return false;
    }
    auto text = [&](GLenum e) {
        // GetString may return null, from which a std::string must not be built.
        const GLubyte* s = api->GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    m->description = text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
    setVsync(true);
    m->quit = false;
    m->fullscreen = false;
    m->held.fill(false);
    // Publishes the size right away, so the first frame does not depend on a resize event.
    setScreenSize(drawableSize());
    return true;
}

// Tears down in the reverse order of opening, as the context needs its window and the window needs
// the video subsystem. Each handle is cleared, so calling this twice or after a partial open is
// harmless. The error text is kept for lastError().
void Window::close() {
    if (m->context) {
        gl::forgetContext();
        SDL_GL_MakeCurrent(m->window, nullptr);
        SDL_GL_DeleteContext(m->context);
        m->context = nullptr;
    }
    if (m->window) {
        SDL_DestroyWindow(m->window);
        m->window = nullptr;
    }
    if (m->videoStarted) {
        // SDL counts subsystem starts; the flag pairs this call with one successful start.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m->videoStarted = false;
    }
}

bool Window::isOpen() const { return m->window != nullptr; }
GlProfile Window::profile() const { return m->profile; }
const std::string& Window::lastError() const { return m->error; }
const std::string& Window::contextDescription() const { return m->description; }
bool Window::quitRequested() const { return m->quit; }
bool Window::focusLost() const { return m->focusLost; }
bool Window::focusGained() const { return m->focusGained; }
bool Window::isFullscreen() const { return m->fullscreen; }

// Drains SDL's queue into input. The left mouse button is pointer 0 and fingers are pointers 1 and
// up, all in drawable pixels, so both kinds of input share one event path.
void Window::pollEvents(Input& input) {
    // Reset before the early return, so a focus change is reported for one poll only.
    m->focusLost = m->focusGained = false;
    if (!m->window) return;
    const Uint32 ourId = SDL_GetWindowID(m->window);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // The quit flag is not reset by polling; it stays set until the next successful open.
            case SDL_QUIT: m->quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != ourId) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: m->focusLost = true; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: m->focusGained = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: setScreenSize(drawableSize()); break;
                    case SDL_WINDOWEVENT_CLOSE: m->quit = true; break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Holding a key makes SDL send repeated downs; only the first is passed on.
                if (e.key.repeat) break;
                if (Key k = keyFromSdl(e.key.keysym.sym); k != Key::Unknown) {
                    input.pushKey(k, e.type == SDL_KEYDOWN);
                    // The press is only noted here, and still reaches input as a normal key. The
                    // switch itself happens when toggleFullscreen() is called.
                    if (k == Key::F11 && e.type == SDL_KEYDOWN) m->fullscreenAsked = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive again as mouse events marked with the touch id: they are fed as fingers.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                input.pushPointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
                                   m->mouseToPixels(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                // Motion without the left button held is dropped, so hovering produces no pointer
                // events.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                input.pushPointer({PointerEvent::Kind::Move, 0, m->mouseToPixels(e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // With SDL_HINT_MOUSE_TOUCH_EVENTS the mouse also sends fingers: it is pointer 0 already.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // Only a down may claim a slot. Motion or release of a finger that never got one
                // finds -1 and is skipped.
                int slot = e.type == SDL_FINGERDOWN ? m->claimSlot(e.tfinger.fingerId) : m->slotOf(e.tfinger.fingerId);
                if (slot < 0) break;
                Vec2 size = drawableSize();
                PointerEvent::Kind kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                          : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                                   : PointerEvent::Kind::Move;
                // SDL gives finger positions as fractions of the window: x = 0.25 on a drawable
                // 1280 wide is pixel 320.
                input.pushPointer({kind, slot + 1, {e.tfinger.x * size.x, e.tfinger.y * size.y}});
                // Freed only after the up event is pushed, so the finger's pointer number stays
                // its own until then.
                if (e.type == SDL_FINGERUP) m->held[slot] = false;
                break;
            }
            default: break;
        }
    }
}

// Reading clears the request, so presses of F11 since the last call lead to one toggle at most.
bool Window::takeFullscreenToggle() {
    bool asked = m->fullscreenAsked;
    m->fullscreenAsked = false;
    return asked;
}

void Window::toggleFullscreen() {
    if (!m->window) return;
    bool want = !m->fullscreen;
    // The flag follows the window only if SDL accepted the change, so a refused switch can be
    // tried again. The desktop variant keeps the desktop's resolution.
    if (SDL_SetWindowFullscreen(m->window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m->fullscreen = want;
    setScreenSize(drawableSize());
}

void Window::setVsync(bool on) {
    if (m->context) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::swap() {
    if (!m->window) return;
    SDL_GL_SwapWindow(m->window);
    // Asks for the interval in force, since the driver may have refused the one setVsync() wanted.
    // Without vsync the swap need not wait for the GPU; Finish does, which keeps frames from
    // queueing up.
    if (SDL_GL_GetSwapInterval() == 0)
        if (const gl::Api* api = gl::api()) api->Finish();
}

Vec2 Window::drawableSize() const { return m->window ? m->drawable() : Vec2(0.f); }

bool Window::saveScreenshot(const std::string& pngPath) {
    // readBackBuffer reads whichever window's context is current, so this one is made current
    // first. Call it before swap(), while the back buffer still holds the picture.
    if (!m->context || SDL_GL_MakeCurrent(m->window, m->context) != 0) return false;
    return eng::saveScreenshot(pngPath);
}

}  // namespace eng
