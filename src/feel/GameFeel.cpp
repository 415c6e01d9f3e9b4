// Cues become sounds and effects. Sounds go through the scene's audio manager by name; the held
// jetpack loop has a source of its own, since the manager cannot stop a sound.
#include "feel/GameFeel.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/physics/RigidBody.h"
#include "feel/BlobShadow.h"
#include "feel/Settings.h"
#include "gameplay/CoinCollectable.h"
#include "gameplay/TagLookup.h"

namespace game {

using namespace eng;

// Cues and taps arrive through listeners registered in onCreate, while everything that lasts
// longer than a moment is advanced by onFrame. A cue is answered at once with a one-shot sound and
// perhaps an effect, but the jetpack cue only raises a flag, which the next onFrame reads and
// clears. Shakes, flashes and flying icons are started by a cue as a small record with its own
// timer, then run down frame by frame until they end. The first frame gathers the avatar and the
// coins, so later steps work from stored references and rest rotations.
ENG_COMPONENT(GameFeel, eng::Component)

void GameFeel::reflect(Reflector<GameFeel>& r) {
    r.field("jetpackLoop", &GameFeel::jetpackLoop)
        .field("landingPuff", &GameFeel::landingPuff)
        .field("deathBurst", &GameFeel::deathBurst)
        .field("checkpointFlash", &GameFeel::checkpointFlash)
        .field("mainCamera", &GameFeel::mainCamera)
        .field("jetpackFlame", &GameFeel::jetpackFlame)
        .field("keyIconTarget", &GameFeel::keyIconTarget)
        .field("shakeSeconds", &GameFeel::shakeSeconds)
        .field("shakeAmplitude", &GameFeel::shakeAmplitude)
        .field("coinSpinDegPerSec", &GameFeel::coinSpinDegPerSec)
        .field("keyFlightSeconds", &GameFeel::keyFlightSeconds)
        .field("shadows", &GameFeel::shadows);
}

std::string GameFeel::soundFor(const CueEvent& e) {
    switch (e.cue) {
        // Worth is matched by band, not exactly: 0 or 1 gives Coin1, and 4 or more gives Coin5.
        case Cue::Coin: return e.value <= 1 ? "Coin1" : e.value == 2 ? "Coin2" : e.value == 3 ? "Coin3" : "Coin5";
        case Cue::Jump: return "Jump";
        case Cue::Land: return "Land";
        case Cue::Jetpack: return "";  // the held loop, not a one-shot
        case Cue::Flip: return "GravityFlip";
        case Cue::SpikeDeath: return "SpikeHit";
        case Cue::Checkpoint: return "Checkpoint";
        case Cue::Key: return "KeyPickup";
        case Cue::Door: return "DoorOpen";
        case Cue::Teleport: return "Teleport";
        case Cue::PushPad: return "PushPad";
        case Cue::BallInOrb: return "BallInOrb";
        case Cue::Win: return "WinJingle";
    }
    return "";
}

void GameFeel::onCreate() {
    // Both callbacks hold this Ref and test it before calling in, so a cue or tap that arrives
    // once the component is gone does nothing.
    Ref<GameFeel> self(this);
    m_listener = Feedback::listen([self](const CueEvent& e) {
        if (self) self->onCue(e);
    });
    engine().getOrAddSystem<UiSystem>().setClickListener([self](const Button& b) {
        if (self) self->onTap(b);
    });
    auto* s = object().addComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    m_jetSource = Ref<AudioSource>(s);
}

void GameFeel::onFirstFrame() {
    if (m_jetSource) m_jetSource->setClip(jetpackLoop);
    m_avatar = objectWithTag("Player");
    if (jetpackFlame) jetpackFlame->setActive(false);
    // The rest rotation is kept because updateCoins builds each pose from it. Coins created after
    // this frame are not in the list and do not spin.
    for (CoinCollectable* c : activeScene().findAll<CoinCollectable>())
        m_coins.push_back({c->object().ref(), c->object().rotation()});
    // Everything with a body moves: the avatar, the balls, the hazards. Each gets a shadow below it.
    if (shadows)
        for (RigidBody* b : activeScene().findAll<RigidBody>())
            if (!b->object().getComponent<BlobShadow>()) b->object().addComponent<BlobShadow>();
}

void GameFeel::onDestroy() {
    Feedback::stopListening(m_listener);
    // Looks the system up without adding it, so teardown never creates a UI system just to clear a
    // listener.
    if (UiSystem* ui = engine().system<UiSystem>()) ui->setClickListener({});
}

void GameFeel::onTap(const Button& b) {
    // Gameplay controls have sounds of their own (the jump, the flip).
    if (b.pausable) return;
    AudioManager::playOnFirst(kTapSound);
}

void GameFeel::onCue(const CueEvent& e) {
    if (e.cue == Cue::Jetpack) {
        // The cue has to come again for each frame of thrust, since updateJetpack clears the flag
        // every time it runs.
        m_jetThisFrame = true;
        return;
    }
    if (std::string name = soundFor(e); !name.empty()) AudioManager::playOnFirst(name);
    switch (e.cue) {
        case Cue::Land: spawn(landingPuff, e.position + Vec3(0.f, -0.45f, 0.f)); break;
        case Cue::SpikeDeath:
            spawn(deathBurst, e.position);
            // A second death during a shake restarts it at full length; the times do not add up.
            m_shakeLeft = shakeSeconds;
            if (Settings::load().vibration) vibrate(0.25f, 0.8f);
            break;
        case Cue::Checkpoint:
            if (SceneObject* cp = e.source.get()) flashCheckpoint(*cp);
            break;
        case Cue::Key: flyKeyIcon(e.position); break;
        default: break;
    }
}

void GameFeel::spawn(const TemplateRef& t, Vec3 at) {
    if (t) instantiate(*t, at, Quat(1.f, 0.f, 0.f, 0.f));
}

void GameFeel::flashCheckpoint(SceneObject& checkpoint) {
    SceneObject* banner = checkpoint.findChild("Banner");
    SceneObject& flag = banner ? *banner : checkpoint;
    spawn(checkpointFlash, flag.position());
    for (const Flash& f : m_flashes)
        if (f.flag.get() == &flag) return;  // already flashing: keep its own colour
    // The colour must be read before any whitening, or the flag would fade back to a paled colour.
    // The 0.5 matches the divisor in onFrame, so a flash starts at full strength.
    if (auto* mr = flag.getComponent<MeshRenderer>()) m_flashes.push_back({flag.ref(), 0.5f, mr->color});
}

void GameFeel::flyKeyIcon(Vec3 world) {
    Canvas* canvas = findFirst<Canvas>();
    Camera* cam = mainCamera ? mainCamera->getComponent<Camera>() : nullptr;
    if (!canvas || !cam || !keyIconTarget) return;
    const float sf = std::max(canvas->scaleFactor(), 1e-3f);
    const Vec2 screen = screenSize();
    // Turns window pixels, y down from the top left, into canvas units, y up from the centre. On a
    // 1920 by 1080 screen with scale factor 2, pixel (1920, 0) becomes (480, 270).
    auto toCanvas = [&](Vec2 px) { return Vec2((px.x - screen.x * 0.5f) / sf, (screen.y * 0.5f - px.y) / sf); };
    Vec3 p = cam->worldToScreenPoint(world, screen);
    // A point behind the camera has no usable screen position. Leaving here, before the icon is
    // created, means nothing has to be undone.
    if (p.z <= 0.f) return;
    PixelRect target = screenRectOf(*keyIconTarget);
    SceneObject& icon = activeScene().createObject("Key Icon", &canvas->object());
    auto* rect = icon.addComponent<UiRect>();
    rect->setSizeDelta(Vec2(44.f, 44.f));
    auto* img = icon.addComponent<Image>();
    img->color = Vec4(1.f, 0.62f, 0.1f, 1.f);
    img->cornerRadius = 10.f;
    // The icon crosses the HUD, so it must not take presses meant for the controls beneath it.
    img->raycastTarget = false;
    FlyingIcon f{icon.ref(), toCanvas(Vec2(p.x, p.y)), toCanvas(Vec2(target.x + 30.f, target.y + target.h * 0.5f))};
    rect->setAnchoredPosition(f.from);
    m_icons.push_back(f);
}

void GameFeel::onFrame() {
    // Unscaled time lets shakes, icons and flashes finish while the game is paused; the coins use
    // scaled time and stop with it.
    const float dt = engine().time().unscaledDeltaTime;
    updateJetpack();
    updateShake(dt);
    updateIcons(dt);
    updateCoins();
    for (Flash& f : m_flashes) {
        f.left -= dt;
        // White at the moment it is taken, back to its own colour in half a second.
        float k = std::clamp(f.left / 0.5f, 0.f, 1.f);
        if (auto* mr = f.flag ? f.flag->getComponent<MeshRenderer>() : nullptr)
            mr->color = Vec4(glm::mix(Vec3(f.color), Vec3(1.f), 0.8f * k), f.color.a);
    }
    // Removal follows the colour write, so the last pass, with k clamped to 0, has already
    // restored the flag's own colour.
    std::erase_if(m_flashes, [](const Flash& f) { return f.left <= 0.f; });
}

bool GameFeel::jetpackSounding() const { return m_jetSource && m_jetSource->isPlaying(); }

void GameFeel::updateJetpack() {
    const bool on = m_jetThisFrame && timeScale() > 0.f;
    m_jetThisFrame = false;
    if (m_jetSource) {
        // Playing is tested first so that a held jetpack does not restart its loop every frame.
        if (on && !m_jetSource->isPlaying()) m_jetSource->play();
        if (!on && m_jetSource->isPlaying()) m_jetSource->stop();
    }
    if (!jetpackFlame) return;
    jetpackFlame->setActive(on);
    if (on && m_avatar) {
        // Under the ball whichever way it rolls; the flame flickers in length.
        jetpackFlame->setPosition(m_avatar->position() + Vec3(0.f, -0.75f, 0.f));
        // The factor swings between 0.6 and 1, so the flame's length runs from 0.42 to 0.7.
        float flicker = 0.8f + 0.2f * std::sin(static_cast<float>(gameTime().clock) * 60.f);
        jetpackFlame->setLocalScale(Vec3(0.45f, 0.7f * flicker, 0.45f));
    }
}

void GameFeel::updateShake(float dt) {
    if (!mainCamera) return;
    SceneObject& cam = *mainCamera;
    // Last frame's offset comes off before the early return, so shakes never pile up and the
    // camera is not left displaced when one ends.
    cam.setPosition(cam.position() - m_shakeOffset);
    m_shakeOffset = Vec3(0.f);
    if (m_shakeLeft <= 0.f) return;
    m_shakeLeft = std::max(0.f, m_shakeLeft - dt);
    // A fixed pattern, fading out: replays never depend on the game's random sequence.
    float k = shakeSeconds > 0.f ? m_shakeLeft / shakeSeconds : 0.f;
    float t = (shakeSeconds - m_shakeLeft) * 45.f;
    // With the default 0.35 seconds and 0.3 units, halfway through k is 0.5 and each axis moves at
    // most 0.15.
    m_shakeOffset = Vec3(std::sin(t * 1.3f), std::sin(t * 1.7f + 1.f), 0.f) * (shakeAmplitude * k);
    cam.setPosition(cam.position() + m_shakeOffset);
}

void GameFeel::updateIcons(float dt) {
    for (FlyingIcon& f : m_icons) {
        SceneObject* o = f.icon.get();
        if (!o) continue;
        f.age += dt;
        float u = keyFlightSeconds > 0.f ? std::clamp(f.age / keyFlightSeconds, 0.f, 1.f) : 1.f;
        // Fast at first, slowing into the target: at half time the icon has covered 0.75 of the
        // way and shrunk from 44 to 32.
        float ease = 1.f - (1.f - u) * (1.f - u);
        if (auto* r = o->getComponent<UiRect>()) {
            r->setAnchoredPosition(f.from + (f.to - f.from) * ease);
            r->setSizeDelta(Vec2(44.f - 16.f * ease));
        }
        if (u >= 1.f) destroy(*o);
    }
    std::erase_if(m_icons, [](const FlyingIcon& f) { return !f.icon || f.icon->isDestroyed(); });
}

void GameFeel::updateCoins() {
    if (m_coins.empty()) return;
    // Wrapping at 360 keeps the angle small, so a long session does not lose float precision.
    m_spin = std::fmod(m_spin + coinSpinDegPerSec * deltaTime(), 360.f);
    Quat turn = angleAxisDeg(m_spin, Vec3(0.f, 1.f, 0.f));
    // The turn is applied to the stored base, not to the current rotation, so rounding errors do
    // not build up and tilted coins keep their tilt.
    for (SpinningCoin& c : m_coins)
        if (SceneObject* o = c.coin.get(); o && !o->isDestroyed()) o->setRotation(turn * c.base);
}

}  // namespace game
