// The SDL2_mixer output, on SDL's dummy audio driver (a real mixer thread, no speakers).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Engine.h"
#include "SoundFolder.h"

using namespace eng;

namespace {

// Plays generated WAV clips through the real mixer and checks that there are enough channels, that
// pitched chunks are cached and when a sound ends. SetUp resets the engine, points clips at the
// temporary folder, then fetches the audio system and its backend; source() builds components that
// start only when told to. TearDown resets the engine while the folder's files still exist, since
// the fixture's members are destroyed after it.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. This comes before the audio
        // system is created, so that SDL finds the variable when it opens.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        resetAll();
        AudioClip::setAssetsRoot(m_folder.assets().string());
        m_audio = &engine().getOrAddSystem<AudioSystem>();
        ASSERT_FALSE(m_audio->isSilent()) << "the dummy driver should open";
        m_mixer = dynamic_cast<MixerAudioBackend*>(&m_audio->backend());
        ASSERT_NE(m_mixer, nullptr);
    }
    void TearDown() override { resetAll(); }

    AudioSource& source(const std::string& clip) {
        auto* s = activeScene().createObject("Sound").addComponent<AudioSource>();
        s->setClip({clip});
        s->setPlayOnAwake(false);
        return *s;
    }
    // Waits on the mixer's own thread, at most `limit` of wall time.
    static bool endsWithin(AudioSource& s, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (s.isPlaying() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Asks once more after the loop, so a sound that ended during the last sleep still counts.
        return !s.isPlaying();
    }

    test::SoundFolder m_folder;
    AudioSystem* m_audio = nullptr;
    MixerAudioBackend* m_mixer = nullptr;
};

TEST_F(MixerAudio, MoreSourcesThanTheMixersEightChannelsAllPlayAtOnce) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 12; ++i) sources.push_back(&source("sounds/tone1s.wav"));
    EXPECT_GE(m_audio->channelCount(), 12);
    // Each tone lasts a second, so the first is still sounding when the twelfth is checked.
    for (AudioSource* s : sources) s->play();
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying()) << "channel " << s->channel();
    EXPECT_EQ(m_audio->playLog().size(), 12u);
}

TEST_F(MixerAudio, EachPitchIsResampledOnceAndKept) {
    AudioSource& s = source("sounds/stereo.wav");
    // Five plays need three chunks: 2 is repeated, and 1.0004 shares the chunk made for 1.
    for (float pitch : {1.f, 2.f, 2.f, 1.0004f, 0.5f}) {
        s.setPitch(pitch);
        s.play();
    }
    EXPECT_EQ(m_mixer->cachedChunks(), 3u);
    EXPECT_FLOAT_EQ(m_audio->playLog()[1].seconds, 0.25f);
    EXPECT_FLOAT_EQ(m_audio->playLog()[4].seconds, 1.f);
}

TEST_F(MixerAudio, AOneShotEndsOnItsOwnButHoldsWhileSuspended) {
    AudioSource& blip = source("sounds/blip.wav");  // 50 ms
    blip.play();
    EXPECT_TRUE(endsWithin(blip, std::chrono::seconds(3)));

    m_audio->setSuspended(true);
    blip.play();
    // 250 ms is five times the clip's length, so a sound that was not held would have ended by
    // now.
    EXPECT_FALSE(endsWithin(blip, std::chrono::milliseconds(250)));
    m_audio->setSuspended(false);
    EXPECT_TRUE(endsWithin(blip, std::chrono::seconds(3)));
}

}  // namespace
