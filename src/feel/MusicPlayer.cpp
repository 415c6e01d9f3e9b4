// Music on its own source and bus; the duck fades on real time, so it moves while the game is paused.
#include "feel/MusicPlayer.h"

#include <algorithm>

#include "engine/ads/RewardedVideo.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "feel/Settings.h"

namespace game {

using namespace eng;

// Keeps one looping track playing across scene loads and turns it down while the game stands
// still. Each player makes its own source in onCreate, then on its first frame either gives way to
// the holder in g_current or replaces it. From then on onFrame moves m_duck towards its target and
// hands it to the AudioSystem, whose duck onDestroy puts back to 1.
ENG_COMPONENT(MusicPlayer, eng::Component)

namespace {
Ref<MusicPlayer> g_current;
StaticResetRegistrar s_reset([] { g_current.reset(); });
}  // namespace

MusicPlayer* MusicPlayer::current() { return g_current.get(); }

void MusicPlayer::reflect(Reflector<MusicPlayer>& r) {
    r.field("track", &MusicPlayer::track)
        .field("volume", &MusicPlayer::volume)
        .field("duckedLevel", &MusicPlayer::duckedLevel)
        .field("duckSeconds", &MusicPlayer::duckSeconds);
}

void MusicPlayer::onCreate() {
    auto* s = object().addComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    s->bus = AudioBus::Music;
    m_source = Ref<AudioSource>(s);
}

void MusicPlayer::onFirstFrame() {
    Settings::load().applyAudio();
    if (MusicPlayer* playing = g_current.get(); playing && playing != this) {
        if (playing->track.path == track.path) {
            destroy(object());  // the same music goes on from the last scene
            return;
        }
        destroy(playing->object());
    }
    g_current = Ref<MusicPlayer>(this);
    object().setSurvivesLoad(true);
    // A scene that opens with time stopped starts at the low level at once instead of fading down
    // from full.
    m_duck = timeScale() == 0.f ? duckedLevel : 1.f;
    engine().getOrAddSystem<AudioSystem>().setMusicDuck(m_duck);
    if (!m_source || track.empty()) return;
    m_source->setClip(track);
    m_source->volume = volume;
    m_source->play();
}

void MusicPlayer::onFrame() {
    const bool still = timeScale() == 0.f || rewardedVideo().isShowing();
    const float target = still ? duckedLevel : 1.f;
    // duckSeconds covers a full sweep from 0 to 1: at 0.3, a frame of 0.03 s moves the duck by
    // 0.1, so 1 falls to 0.3 in seven frames. Zero or less gives a step of 1, a jump within one
    // frame.
    const float step = duckSeconds > 0.f ? engine().time().unscaledDeltaTime / duckSeconds : 1.f;
    m_duck = m_duck < target ? std::min(target, m_duck + step) : std::max(target, m_duck - step);
    engine().getOrAddSystem<AudioSystem>().setMusicDuck(m_duck);
}

void MusicPlayer::onDestroy() {
    if (AudioSystem* a = engine().system<AudioSystem>()) a->setMusicDuck(1.f);
}

}  // namespace game
