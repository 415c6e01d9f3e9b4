// A component that plays one clip on a mixer channel of its own, so it never cuts off another source.
#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/Reflect.h"

namespace eng {

class AudioSystem;

class AudioSource final : public Component {
public:
    ClipAsset clip;            // WAV relative to assets/
    float volume = 1.f;        // 0..1
    float pitch = 1.f;         // speed factor, 0.1..3: 2 plays an octave up in half the time
    bool loop = false;
    bool playOnAwake = true;   // plays each time it becomes enabled (once that frame's creation is over)
    AudioBus bus = AudioBus::Effects;  // the master volume it answers to (Music for tracks)

    AudioSource() = default;
    // A copy (templates) takes the settings; its channel comes when it joins a scene.

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Starts the clip from its beginning (again, if it was playing); does nothing while disabled.
    void play();
    void stop();
    bool isPlaying() const;

    // Setters act on a sound already playing where the mixer can: volume at once; a new clip stops the
    // old one; pitch and loop from the next play.
    void setClip(ClipAsset c);
    void setVolume(float v);
    void setPitch(float p) { pitch = p; }
    void setLoop(bool on) { loop = on; }
    void setPlayOnAwake(bool on) { playOnAwake = on; }

    int channel() const { return m_state->channel; }  // -1 before it joined a scene

    static void reflect(Reflector<AudioSource>& r);

private:
    AudioSystem* audio() const;  // none while the engine tears down

    struct State {
        int channel = -1;  // the mixer channel, -1 before it joined a scene
    };
    RuntimeState<State> m_state;
};

}  // namespace eng
