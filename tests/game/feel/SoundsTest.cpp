// Every gameplay event a level's replay raises is heard: the silent backend records each sound the
// replay plays, and each cue has its sound at the same moment (the coins at their combo's pitch).
// Music loops from the first frame and is held low while the game stands still.
#include "ShippedSceneFixture.h"

#include <map>
#include <set>

#include "audio/AudioManager.h"
#include "engine/app/Replay.h"
#include "engine/audio/AudioSystem.h"
#include "feel/GameFeel.h"
#include "feel/MusicPlayer.h"
#include "gameplay/Feedback.h"
#include "gameplay/TagLookup.h"
#include "menus/MenuUSS.h"

using namespace eng;
using namespace feeltest;

namespace {

using Sounds = ShippedScene;

// A cue as it was raised, with the game clock of that moment, kept until the replay is over and
// the play log can be searched.
struct Heard {
    game::Cue cue;
    int value;
    double clock;
};

const std::vector<PlayRecord>& played() { return engine().getOrAddSystem<AudioSystem>().playLog(); }

// Plays each replay to its end while collecting its cues, then looks for every cue's sound in the
// play log. The cues seen are gathered over all the replays and checked for coverage last.
TEST_F(Sounds, EveryCueOfTheShippedWinningReplaysIsHeard) {
    std::set<game::Cue> seen;
    for (std::string name : {"Level1-win", "Level2-win", "Level3-win", "Level4-win", "Level5-win", "Level6-win"}) {
        SCOPED_TRACE(name);
        Replay replay;
        replay.locateControl = locateControl;
        std::string error;
        ASSERT_TRUE(replay.load(std::string(GAME_ASSETS_DIR) + "/../tests/replays/" + name + ".json", error)) << error;
        start(replay.scene());
        std::vector<Heard> cues;
        // The clock is read inside the listener, while the cue is being raised, because the match
        // below asks for exactly the same time.
        game::Feedback::listen([&](const game::CueEvent& e) { cues.push_back({e.cue, e.value, gameTime().clock}); });
        auto* manager = findFirst<game::AudioManager>();
        ASSERT_NE(manager, nullptr);
        bool jetHeard = false;
        for (int i = 0; i < replay.frames(); ++i) {
            headlessFrame(o, &replay);
            // Sampled after each frame, since the loop may have stopped again by the end of the
            // replay.
            jetHeard |= findFirst<game::GameFeel>()->jetpackSounding();
        }
        ASSERT_FALSE(cues.empty());
        for (const Heard& h : cues) {
            seen.insert(h.cue);
            // The jetpack is a held loop, so it is judged by the sampled flag instead of by a log
            // entry at the cue's own moment.
            if (h.cue == game::Cue::Jetpack) {
                EXPECT_TRUE(jetHeard);
                continue;
            }
            // The value is passed on because it can choose the sound: a coin with value 5 gives
            // Coin5.
            std::string sound = game::GameFeel::soundFor({h.cue, Vec3(0.f), h.value, {}});
            const game::Sound* entry = nullptr;
            for (const auto& s : manager->sounds)
                if (s.name == sound) {
                    entry = &s;
                    break;
                }
            ASSERT_NE(entry, nullptr) << "no sound named " << sound;
            bool found = false;
            // A match needs the same clip and the identical clock; only the pitch, a float, gets a
            // tolerance.
            for (const PlayRecord& r : played())
                found |= r.clip == entry->clip.path && r.atClock == h.clock && std::abs(r.pitch - entry->pitch) < 1e-4f;
            EXPECT_TRUE(found) << sound << " at " << h.clock;
        }
        // The level's music started with the level and loops.
        ASSERT_FALSE(played().empty());
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(played().front().clip.rfind("sounds/Music", 0), 0u) << played().front().clip;
        EXPECT_TRUE(played().front().loop);
    }
    // Guards against replays that pass because they raise too little. Cues outside this list, such
    // as SpikeDeath, are not demanded of winning runs.
    for (game::Cue c : {game::Cue::Coin, game::Cue::Jump, game::Cue::Land, game::Cue::Key, game::Cue::Door,
                        game::Cue::Checkpoint, game::Cue::BallInOrb, game::Cue::Win, game::Cue::Flip,
                        game::Cue::Teleport, game::Cue::Jetpack})
        EXPECT_TRUE(seen.count(c)) << "no replay raised cue " << static_cast<int>(c);
}

TEST_F(Sounds, CoinsRiseInPitchWithTheCombo) {
    std::map<std::string, float> pitch;
    start("Level1");
    // Reading a name missing from this map yields pitch 0, so a missing Coin2, Coin3 or Coin5
    // breaks the rising order.
    for (const auto& s : findFirst<game::AudioManager>()->sounds) pitch[s.name] = s.pitch;
    EXPECT_LT(pitch["Coin1"], pitch["Coin2"]);
    EXPECT_LT(pitch["Coin2"], pitch["Coin3"]);
    EXPECT_LT(pitch["Coin3"], pitch["Coin5"]);
    EXPECT_EQ(game::GameFeel::soundFor({game::Cue::Coin, Vec3(0.f), 5, {}}), "Coin5");
}

// Pausing lowers the music without stopping it: the source must still be playing once the duck has
// reached duckedLevel.
TEST_F(Sounds, MusicIsDuckedWhilePausedAndComesBackOnResume) {
    start("Level1");
    frames(5);
    auto& audio = engine().getOrAddSystem<AudioSystem>();
    auto* music = findFirst<game::MusicPlayer>();
    ASSERT_TRUE(music->source()->isPlaying());
    EXPECT_EQ(audio.musicDuck(), 1.f);
    auto& menu = *game::componentWithTag<game::MenuUSS>("MainMenu");
    menu.Pause();
    frames(60);  // the duck fades over real time, also while paused
    EXPECT_FLOAT_EQ(audio.musicDuck(), music->duckedLevel);
    EXPECT_TRUE(music->source()->isPlaying());
    menu.UnPause();
    frames(60);
    EXPECT_EQ(audio.musicDuck(), 1.f);
}

TEST_F(Sounds, ARetryKeepsTheMusicGoingAndAnotherScreenChangesIt) {
    start("Level1");
    frames(5);
    // Counts how often music was started, which tells a track that plays on from the same track
    // started anew.
    auto countMusic = [] {
        int n = 0;
        for (const PlayRecord& r : played()) n += r.clip.rfind("sounds/Music", 0) == 0 ? 1 : 0;
        return n;
    };
    game::MusicPlayer* playing = game::MusicPlayer::current();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(countMusic(), 1);
    game::componentWithTag<game::MenuUSS>("MainMenu")->Restart();
    frames(5);
    EXPECT_EQ(game::MusicPlayer::current(), playing);  // the same bars go on
    EXPECT_TRUE(playing->source()->isPlaying());
    EXPECT_EQ(countMusic(), 1);
    // The reloaded level must not leave a second player beside the one that was carried over.
    EXPECT_EQ(activeScene().findAll<game::MusicPlayer>().size(), 1u);

    game::componentWithTag<game::MenuUSS>("MainMenu")->MenuTo();
    frames(5);
    // Going to the menu does start another track, so the count rises by one and the newest entry
    // is the menu's music.
    EXPECT_EQ(countMusic(), 2);
    EXPECT_EQ(played().back().clip.rfind("sounds/MusicMenu", 0), 0u);
    EXPECT_EQ(activeScene().findAll<game::MusicPlayer>().size(), 1u);
}

TEST_F(Sounds, ATapOnAMenuButtonIsHeardButNotOnAGameplayControl) {
    start("MainMenu");
    frames(5);
    // The log already holds earlier sounds such as the music, so the tap is measured as exactly
    // one entry more.
    size_t before = played().size();
    tap(centreOf("Coin Button"));
    ASSERT_EQ(played().size(), before + 1);
    EXPECT_EQ(played().back().clip, "sounds/Tap.wav");

    start("Level1");
    frames(60);
    tap(centreOf("Jump Button"));
    // Only the newest entry is checked: whatever the press on Jump played last, it must not be the
    // menu's tap sound.
    EXPECT_NE(played().back().clip, "sounds/Tap.wav");
}

}  // namespace
