// Audio sources on the silent output: channels, what is recorded, play-on-awake and bad clips.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/data/SceneLibrary.h"
#include "SoundFolder.h"

using namespace eng;

namespace {

// Holds a clip it hands to a source only later, as the game's music player does.
class LaterJingle final : public Component {
public:
    ClipAsset clip;
    // Registers the field under the name a scene file uses. That is how the scene test below fills
    // it, and how a clip no source holds yet is still known when the scene starts.
    static void reflect(Reflector<LaterJingle>& r) { r.field("clip", &LaterJingle::clip); }
};

}  // namespace

// Stands outside the unnamed namespace, which is closed before it and opened again after it. Scene
// files then name the component by its type, "LaterJingle".
ENG_COMPONENT(LaterJingle, Component)

namespace {

// The engine, its scene and the audio output are shared by the whole process, so each test resets
// them before and after. Sounds come from a folder of the test's own, and nothing needs a sound
// device.
class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        AudioSystem::useSilent();
        AudioClip::setAssetsRoot(m_folder.assets().string());
    }
    void TearDown() override { resetAll(); }

    // Made the way the audio manager makes its sources: added first, then configured.
    AudioSource& source(const std::string& clip, bool playOnAwake = false) {
        // Each source gets an object of its own, so a test can destroy or disable one without
        // touching another. The reference is good only as long as that object lives.
        auto* s = activeScene().createObject("Sound").addComponent<AudioSource>();
        s->setClip({clip});
        s->setPlayOnAwake(playOnAwake);
        return *s;
    }
    AudioSystem& audio() { return engine().getOrAddSystem<AudioSystem>(); }

    test::SoundFolder m_folder;
};

TEST_F(SilentAudio, TwoSourcesPlayAtOnceOnTheirOwnChannels) {
    AudioSource& a = source("sounds/tone1s.wav");
    AudioSource& b = source("sounds/stereo.wav");
    ASSERT_TRUE(audio().isSilent());
    a.play();
    b.play();
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    ASSERT_EQ(audio().playLog().size(), 2u);
    EXPECT_NE(a.channel(), b.channel());
    EXPECT_EQ(audio().playLog()[0].channel, a.channel());
    EXPECT_EQ(audio().playLog()[1].channel, b.channel());
    EXPECT_EQ(audio().playLog()[1].clip, "sounds/stereo.wav");
    EXPECT_FLOAT_EQ(audio().playLog()[1].seconds, 0.5f);
}

TEST_F(SilentAudio, RecordsVolumePitchLoopAndLengthAtThatPitch) {
    struct Case {
        float volume, pitch;
        bool loop;
        // What the record should hold after clamping. The clip lasts 1 s, so the seconds are 1
        // divided by the played pitch: a pitch of 5 is cut to 3 and lasts 1/3 s, a pitch of 0 is
        // raised to 0.1 and lasts 10 s.
        float playedPitch, seconds;
    };
    const Case cases[] = {
        {1.f, 1.f, false, 1.f, 1.f},
        {0.5f, 2.f, false, 2.f, 0.5f},    // twice as fast: half as long
        {0.25f, 0.5f, true, 0.5f, 2.f},
        {2.f, 5.f, false, 3.f, 1.f / 3},  // beyond the playable range: clamped
        {-1.f, 0.f, false, 0.1f, 10.f},
    };
    // 30 frames of 0.05 s put the clock at 1.5, the value each record is checked for.
    engine().runFrames(30, 0.05f);  // the record carries the game clock of the play
    for (const Case& c : cases) {
        // A new source for every case, so no setting carries over from the one before.
        AudioSource& s = source("sounds/tone1s.wav");
        s.setVolume(c.volume);
        s.setPitch(c.pitch);
        s.setLoop(c.loop);
        s.play();
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        ASSERT_FALSE(audio().playLog().empty());
        const PlayRecord& r = audio().playLog().back();
        // Volume is held between 0 and 1: 2 becomes 1 and -1 becomes 0. A play at volume 0 is
        // still recorded.
        EXPECT_FLOAT_EQ(r.volume, std::clamp(c.volume, 0.f, 1.f));
        EXPECT_FLOAT_EQ(r.pitch, c.playedPitch);
        EXPECT_EQ(r.loop, c.loop);
        EXPECT_NEAR(r.seconds, c.seconds, 1e-5);
        EXPECT_NEAR(r.atClock, 1.5, 1e-6);
    }
    EXPECT_EQ(audio().playLog().size(), std::size(cases));
}

TEST_F(SilentAudio, OneShotLastsItsLengthInRealTimeAndALoopUntilStopped) {
    AudioSource& shot = source("sounds/tone1s.wav");
    AudioSource& hum = source("sounds/tone1s.wav");
    shot.setPitch(2.f);  // 0.5 s
    hum.setLoop(true);
    shot.play();
    hum.play();
    setTimeScale(0.f);  // a paused game still hears its sounds out
    // 0.4 s have passed, less than the shot's 0.5 s; the two frames after the check bring it to
    // 0.6 s and end it.
    engine().runFrames(4, 0.1f);
    EXPECT_TRUE(shot.isPlaying());
    engine().runFrames(2, 0.1f);
    EXPECT_FALSE(shot.isPlaying());
    // Five more seconds are several times the loop's 1 s, so it has gone round and not merely
    // lasted.
    engine().runFrames(50, 0.1f);
    EXPECT_TRUE(hum.isPlaying());
    hum.stop();
    EXPECT_FALSE(hum.isPlaying());
}

TEST_F(SilentAudio, PlayOnAwakeSeesTheSettingsMadeRightAfterTheSourceWasAdded) {
    AudioSource& awake = source("sounds/tone1s.wav", true);
    AudioSource& quiet = source("sounds/stereo.wav", false);
    EXPECT_TRUE(audio().playLog().empty());  // not inside addComponent: the clip was set after it
    // The step starts sources that were enabled since the last one, by which time their clip and
    // settings are in place.
    engine().step(0.02f);
    ASSERT_EQ(audio().playLog().size(), 1u);
    EXPECT_EQ(audio().playLog()[0].channel, awake.channel());
    EXPECT_FALSE(quiet.isPlaying());

    // Each enabling plays again; disabling stops.
    awake.object().setActive(false);
    // Stopping needs no step, unlike the start after enabling.
    EXPECT_FALSE(awake.isPlaying());
    awake.object().setActive(true);
    engine().step(0.02f);
    EXPECT_EQ(audio().playLog().size(), 2u);
    EXPECT_TRUE(awake.isPlaying());
    // A source that simply stays enabled is not started again by later steps.
    engine().step(0.02f);
    EXPECT_EQ(audio().playLog().size(), 2u);
}

TEST_F(SilentAudio, TemplateCopiesGetChannelsOfTheirOwnAndFreedChannelsAreReused) {
    auto tpl = std::make_shared<Template>("Shot");
    auto* inTemplate = tpl->createObject("Shot").addComponent<AudioSource>();
    // Fields are set directly on the template's component, and every copy takes them over.
    inTemplate->clip = {"sounds/tone1s.wav"};
    inTemplate->pitch = 2.f;
    EXPECT_EQ(inTemplate->channel(), -1);  // a template plays nothing and holds no channel

    // Copies take the lowest free channel in turn, although none of them has played yet: a source
    // holds its channel from the time it is made.
    AudioSource* first = instantiate(*tpl).getComponent<AudioSource>();
    AudioSource* second = instantiate(*tpl).getComponent<AudioSource>();
    AudioSource* third = instantiate(*tpl).getComponent<AudioSource>();
    EXPECT_EQ(first->channel(), 0);
    EXPECT_EQ(second->channel(), 1);
    EXPECT_EQ(third->channel(), 2);
    engine().step(0.02f);
    // Nothing here asks for play-on-awake, yet all three copies play: it is on unless switched
    // off.
    ASSERT_EQ(audio().playLog().size(), 3u);
    EXPECT_FLOAT_EQ(audio().playLog()[2].pitch, 2.f);

    destroy(second->object());
    engine().step(0.02f);
    // Counts the channels that sources hold, not those still sounding: channel 1 is no longer held
    // but is still heard.
    EXPECT_EQ(audio().channelsInUse(), 2);
    EXPECT_TRUE(first->isPlaying());
    // The freed channel still rings out its shot, so a new source takes another; once it is quiet
    // the next source reuses it.
    EXPECT_TRUE(audio().isPlaying(1));
    AudioSource* fourth = instantiate(*tpl).getComponent<AudioSource>();
    EXPECT_EQ(fourth->channel(), 3);
    // 0.6 s are enough for the shot on channel 1 to end, as the 1 s clip at pitch 2 lasts 0.5 s.
    engine().runFrames(30, 0.02f);
    AudioSource* fifth = instantiate(*tpl).getComponent<AudioSource>();
    EXPECT_EQ(fifth->channel(), 1);
    EXPECT_GE(audio().channelCount(), 4);
}

TEST_F(SilentAudio, AOneShotRingsOutWhenItsSourceGoesALoopStops) {
    AudioSource& tap = source("sounds/tone1s.wav");
    AudioSource& hum = source("sounds/tone1s.wav");
    hum.setLoop(true);
    tap.play();
    hum.play();
    // The numbers are copied now because the sources are gone after the step, while the channels
    // can still be asked.
    const int tapChannel = tap.channel(), humChannel = hum.channel();
    destroy(tap.object());
    destroy(hum.object());
    // A one-shot ends by itself and may ring out. A loop without a source would have nobody left
    // to stop it.
    engine().step(0.02f);
    EXPECT_TRUE(audio().isPlaying(tapChannel));
    EXPECT_FALSE(audio().isPlaying(humChannel));
}

TEST_F(SilentAudio, BusVolumesAndTheMusicDuckScaleWhatPlays) {
    AudioSource& shot = source("sounds/tone1s.wav");
    AudioSource& music = source("sounds/tone1s.wav");
    // Only this source is moved to the music bus; the other stays on Effects, where the duck does
    // not reach it.
    music.bus = AudioBus::Music;
    shot.setVolume(0.8f);
    music.setVolume(0.5f);
    audio().setBusVolume(AudioBus::Effects, 0.5f);
    audio().setBusVolume(AudioBus::Music, 0.6f);
    audio().setMusicDuck(0.5f);
    shot.play();
    music.play();
    ASSERT_EQ(audio().playLog().size(), 2u);
    EXPECT_FLOAT_EQ(audio().playLog()[0].volume, 0.4f);   // 0.8 × 0.5
    EXPECT_FLOAT_EQ(audio().playLog()[1].volume, 0.15f);  // 0.5 × 0.6 × 0.5
    EXPECT_FLOAT_EQ(audio().channelVolume(shot.channel()), 0.4f);
    audio().setBusVolume(AudioBus::Music, 1.f);  // acts on what already plays
    audio().setMusicDuck(1.f);
    // The source's own 0.5 × 1 × 1, without playing it again.
    EXPECT_FLOAT_EQ(audio().channelVolume(music.channel()), 0.5f);
}

TEST_F(SilentAudio, BadClipsPlayNothingAndNameTheFileOnce) {
    // The file outside really exists, so the paths that lead to it do not fail merely because
    // nothing is there.
    std::ofstream(m_folder.base() / "outside.wav") << "RIFF";
    std::ofstream(m_folder.assets() / "sounds/text.wav") << "not a sound";
    // This path has no ".." in it and still leads out of the assets folder, so looking at the text
    // of the path alone would not catch it.
    std::filesystem::create_symlink(m_folder.base() / "outside.wav", m_folder.assets() / "sounds/link.wav");
    const char* paths[] = {"../outside.wav", "sounds/../../outside.wav", "sounds/link.wav",
                           "/etc/hostname", "sounds/missing.wav", "sounds/text.wav"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(AudioClip::load(path, &error), nullptr);
        // Relative paths are reported below "assets/", as in "assets/sounds/missing.wav: ", and
        // absolute ones as they were given.
        const std::string named = path[0] == '/' ? std::string(path) : std::string("assets/") + path;
        EXPECT_EQ(error.rfind(named + ": ", 0), 0u) << error;
        AudioSource& s = source(path);
        s.play();
        // The second play must not add a line: the count below expects the message once for each
        // file, however often it is tried.
        s.play();
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(engine().log().count("error: " + error), 1u);
    }
    EXPECT_TRUE(audio().playLog().empty());
    // A "." that stays inside the folder is accepted, so the refusals above are about where a path
    // leads.
    EXPECT_NE(AudioClip::load("sounds/./tone1s.wav"), nullptr);
}

// Every clip a scene can play is decoded as it starts, whether a source holds it or a field names it
// for later: the files could go before the first play and nothing would change.
TEST_F(SilentAudio, AScenesClipsAreDecodedWhenItStartsNotOnFirstPlay) {
    std::ofstream(m_folder.assets() / "build.json") << R"({"scenes": ["Yard"]})";
    std::filesystem::create_directories(m_folder.assets() / "scenes");
    std::ofstream(m_folder.assets() / "scenes/Yard.json") << R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": {"clip": "sounds/tone1s.wav"},
                                            "playOnAwake": false, "pitch": 2}]},
        {"name": "Band", "components": [{"type": "LaterJingle", "clip": {"clip": "sounds/blip.wav"}}]}
    ]})";
    engine().setSceneSource(std::make_shared<SceneLibrary>(m_folder.assets().string()));
    ASSERT_TRUE(engine().loadSceneNow("Yard")) << engine().lastLoadError;
    // With the files gone, a clip read only at its first play would fail, and the log below would
    // stay short.
    for (const char* file : {"sounds/tone1s.wav", "sounds/blip.wav"}) std::filesystem::remove(m_folder.assets() / file);

    findFirst<AudioSource>()->play();
    // A new source is given the path the other component kept; the clip decoded at scene start has
    // to be found again by that path.
    source(findFirst<LaterJingle>()->clip.path).play();
    ASSERT_EQ(audio().playLog().size(), 2u) << "both were decoded before their files went";
    // The 1 s tone at pitch 2 from the scene file.
    EXPECT_FLOAT_EQ(audio().playLog()[0].seconds, 0.5f);
    EXPECT_FLOAT_EQ(audio().playLog()[1].seconds, 0.05f);
    EXPECT_EQ(AudioClip::load("sounds/stereo.wav")->channels(), 2) << "a clip no scene names still loads on use";
}

// Effects are short; the music loops ("Music..." files) are whole phrases but stay small.
TEST(ShippedSounds, AreShortMonoClipsAndHoldTheEnemyShots) {
    // This test has no fixture, so it clears what earlier ones left, their assets folder among it,
    // before loading the shipped sounds.
    resetAll();
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GAME_ASSETS_DIR) / "sounds")) {
        if (entry.path().extension() != ".wav") continue;
        const std::string rel = "sounds/" + entry.path().filename().string();
        std::string error;
        auto clip = AudioClip::load(rel, &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->channels(), 1) << rel;
        EXPECT_GT(clip->seconds(), 0.05f) << rel;
        // Files whose names start with "Music" may last just under 30 s, the others just under 2
        // s.
        const bool music = entry.path().filename().string().rfind("Music", 0) == 0;
        EXPECT_LT(clip->seconds(), music ? 30.f : 2.f) << rel;
        ++count;
    }
    // Without a minimum, a folder with no sounds in it would pass, as the loop would check
    // nothing.
    EXPECT_GE(count, 2);
    EXPECT_NE(AudioClip::load("sounds/LaserShotEnemy.wav"), nullptr);
    EXPECT_NE(AudioClip::load("sounds/LaserShotEnemy2.wav"), nullptr);
}

}  // namespace
