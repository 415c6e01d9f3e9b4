// What a player hears and sees when things happen: a sound for every gameplay cue and every tap on a
// menu button (through the scene's audio manager), the jetpack's held loop and flame, a landing puff,
// a death burst with a short camera shake, a flash on a checkpoint's flag, a key icon flying to the
// HUD, and coins that spin. One per scene; in a menu only the taps apply.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "gameplay/Feedback.h"

namespace eng {
class AudioSource;
class Button;
class Camera;
}  // namespace eng

namespace game {

class GameFeel final : public eng::Component {
public:
    eng::ClipAsset jetpackLoop;             // the held loop while the jetpack pushes
    eng::TemplateRef landingPuff;           // effects, each optional
    eng::TemplateRef deathBurst;
    eng::TemplateRef checkpointFlash;
    eng::Ref<eng::SceneObject> mainCamera;  // shaken at a death
    eng::Ref<eng::SceneObject> jetpackFlame;  // shown under the avatar while the jetpack pushes
    eng::Ref<eng::SceneObject> keyIconTarget; // a HUD element the taken key's icon flies to
    float shakeSeconds = 0.35f;             // real seconds
    float shakeAmplitude = 0.3f;            // units
    float coinSpinDegPerSec = 180.f;
    float keyFlightSeconds = 0.6f;          // real seconds
    bool shadows = false;                   // a blob shadow under every body of the scene (levels)

    // The sound each cue plays (an entry of the scene's AudioManager); a coin's names its worth.
    static std::string soundFor(const CueEvent& e);
    static constexpr const char* kTapSound = "Tap";

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

    bool jetpackSounding() const;

    static void reflect(eng::Reflector<GameFeel>& r);

private:
    struct FlyingIcon {
        eng::Ref<eng::SceneObject> icon;
        eng::Vec2 from, to;  // canvas units
        float age = 0.f;
    };
    struct SpinningCoin {
        eng::Ref<eng::SceneObject> coin;
        eng::Quat base;
    };
    void onCue(const CueEvent& e);
    void onTap(const eng::Button& b);
    void spawn(const eng::TemplateRef& t, eng::Vec3 at);
    void flyKeyIcon(eng::Vec3 world);
    void flashCheckpoint(eng::SceneObject& checkpoint);
    void updateJetpack();
    void updateShake(float dt);
    void updateIcons(float dt);
    void updateCoins();

    int m_listener = 0;
    eng::Ref<eng::AudioSource> m_jetSource;
    eng::Ref<eng::SceneObject> m_avatar;
    bool m_jetThisFrame = false;
    float m_shakeLeft = 0.f;
    eng::Vec3 m_shakeOffset{0.f};
    std::vector<FlyingIcon> m_icons;
    std::vector<SpinningCoin> m_coins;
    float m_spin = 0.f;  // degrees
    struct Flash {
        eng::Ref<eng::SceneObject> flag;
        float left;       // real seconds
        eng::Vec4 color;  // the flag's own
    };
    std::vector<Flash> m_flashes;
};

}  // namespace game
