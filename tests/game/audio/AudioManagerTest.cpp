// The audio manager: one source per entry in table order, play by exact name, the first of two
// same-named entries wins, an unknown name logs once and plays nothing.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace {

using namespace eng;
using namespace game;

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        AudioSystem::useSilent();
    }
    void TearDown() override { resetAll(); }

    static Sound entry(std::string name, std::string clip, float volume = 1.f, float pitch = 1.f, bool loop = false,
                       bool playOnAwake = false) {
        Sound s;
        s.name = std::move(name);
        s.clip = {std::move(clip)};
        s.volume = volume;
        s.pitch = pitch;
        s.loop = loop;
        s.playOnAwake = playOnAwake;
        return s;
    }
    // Copied into the scene the way a loaded scene's manager is: its table is set before it is created.
    AudioManager& manager(std::vector<Sound> sounds) {
        m_tpl = std::make_shared<Template>("Audio");
        auto* m = m_tpl->createObject("AudioManager").addComponent<AudioManager>();
        m->sounds = std::move(sounds);
        return *instantiate(*m_tpl).getComponent<AudioManager>();
    }
    const std::vector<PlayRecord>& played() { return engine().getOrAddSystem<AudioSystem>().playLog(); }

    std::shared_ptr<Template> m_tpl;
};

TEST_F(AudioManagerTest, EachEntryGetsItsOwnConfiguredSourceInTableOrder) {
    AudioManager& m = manager({entry("Shot", "sounds/LaserShotEnemy.wav", 0.5f, 2.f, false),
                               entry("Hum", "sounds/DoorOpen.wav", 0.25f, 0.5f, true)});
    auto sources = m.object().getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(m.sounds[0].source.get(), sources[0]);
    EXPECT_EQ(m.sounds[1].source.get(), sources[1]);
    EXPECT_EQ(sources[1]->clip.path, "sounds/DoorOpen.wav");
    EXPECT_FLOAT_EQ(sources[1]->volume, 0.25f);
    EXPECT_FLOAT_EQ(sources[1]->pitch, 0.5f);
    EXPECT_TRUE(sources[1]->loop);
    EXPECT_NE(sources[0]->channel(), sources[1]->channel());  // two sounds can sound at once

    m.Play("Shot");
    m.Play("Hum");
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[0].clip, "sounds/LaserShotEnemy.wav");
    EXPECT_FLOAT_EQ(played()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(played()[0].pitch, 2.f);
    EXPECT_TRUE(played()[1].loop);
}

TEST_F(AudioManagerTest, EmptyTableAddsNoSource) {
    AudioManager& m = manager({});
    EXPECT_TRUE(m.object().getComponents<AudioSource>().empty());
}

TEST_F(AudioManagerTest, NameLookup) {
    AudioManager& m = manager({entry("LaserShotEnemy", "sounds/LaserShotEnemy.wav"),
                               entry("LaserShotEnemy", "sounds/LaserShotEnemy2.wav")});
    for (int i = 0; i < 3; ++i) m.Play("LaserShotEnemy");
    ASSERT_EQ(played().size(), 3u);
    for (auto& p : played()) EXPECT_EQ(p.clip, "sounds/LaserShotEnemy.wav");  // the second is never played

    // Other letter case, or no such entry: nothing plays; one log line per unknown name.
    const char* unknown[] = {"lasershotenemy", "LaserShotEnemy ", "Nope", "Nope", "lasershotenemy"};
    for (const char* name : unknown) m.Play(name);
    EXPECT_EQ(played().size(), 3u);
    EXPECT_EQ(engine().log().count("AudioManager: no sound named \"Nope\""), 1u);
    EXPECT_EQ(engine().log().count("AudioManager: no sound named \"lasershotenemy\""), 1u);
}

TEST_F(AudioManagerTest, PlayOnAwakeEntryStartsByItself) {
    manager({entry("Music", "sounds/WinJingle.wav", 1.f, 1.f, true, true), entry("Shot", "sounds/LaserShotEnemy.wav")});
    engine().step(1.f / 60.f);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].clip, "sounds/WinJingle.wav");
}

TEST_F(AudioManagerTest, CallersReachTheFirstActiveManagerOrNothing) {
    AudioManager::playOnFirst("Shot");  // no manager in the scene: silence, no failure
    EXPECT_TRUE(played().empty());
    AudioManager& off = manager({entry("Shot", "sounds/Jump.wav")});
    off.object().setActive(false);
    manager({entry("Shot", "sounds/LaserShotEnemy.wav")});
    AudioManager::playOnFirst("Shot");
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].clip, "sounds/LaserShotEnemy.wav");
}

}  // namespace
