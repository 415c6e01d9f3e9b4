// A game killed while it buys, equips and resets in the store: ownership and payment never split,
// and a reset is whole or not there at all. The child plays the shipped store scene headless on a
// profile file, one action a frame through the cards' own buttons; the parent kills it at a random
// point and checks what the file holds. KILL_ROUNDS sets the number of kills (tools/kill_test.py runs
// the long form).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/TempFolder.h"
#include "engine/ui/Button.h"
#include "profile/GameManager.h"
#include "store/Cannon.h"
#include "store/CannonArray.h"

namespace {

using namespace eng;
using game::GameManager;

// What a reset profile is granted once its first-run defaults are in: more than every cannon costs.
constexpr int kGrant = 1'000'003;
constexpr int kCannons = GameManager::kCannonCount;

int rounds() {
    const char* v = std::getenv("KILL_ROUNDS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 12;
}

bool writeAll(int fd, const void* data, size_t size) { return write(fd, data, size) == static_cast<ssize_t>(size); }

// Child side: sends the catalogue's prices, then plays until killed, sending each committed frame's
// number. A reset deletes every key (the main menu's Reset button); the store is then opened again,
// whose holder writes the first-run defaults; the frame after, the grant arrives.
[[noreturn]] void playStore(const std::string& path, unsigned seed, int writeEnd) {
    Options o;
    o.headless = true;
    o.prefs = path;
    o.scene = "Store";
    std::string error;
    if (!startGame(o, error)) _exit(3);
    headlessFrame(o, nullptr);  // the holder's first frame: the defaults of a fresh profile
    auto* catalogue = GameManager::instance ? GameManager::instance->object().getComponent<game::CannonArray>() : nullptr;
    if (!catalogue || catalogue->count() != kCannons) _exit(4);
    std::vector<std::int32_t> prices(kCannons, 0);
    for (int n = 0; n < kCannons; ++n) prices[n] = catalogue->cannonAt(n) ? catalogue->cannonAt(n)->cost : 0;
    if (!writeAll(writeEnd, prices.data(), prices.size() * sizeof prices[0])) _exit(5);

    std::mt19937 random(seed);
    bool grantDue = !preferences().hasKey("HasPlayedBefore") || GameManager::CoinCount() == 0;
    for (std::int32_t frame = 1;; ++frame) {
        if (!preferences().hasKey("HasPlayedBefore")) {
            engine().loadSceneNow("Store");  // after a reset: a fresh holder writes the defaults
            grantDue = true;
        } else if (grantDue) {
            GameManager::addCoinsSaturating(kGrant);
            grantDue = false;
        } else if (random() % 48 == 0) {
            GameManager::instance->ResetValues();
        } else {
            // A card's button, as a tap on it: buys what is not owned, equips what is.
            const int n = static_cast<int>(random() % kCannons);
            SceneObject* card = findObject(std::string(catalogue->nameAt(n)) + " Button");
            Button* button = card ? card->getComponent<Button>() : nullptr;
            if (!button) _exit(6);
            button->click();
        }
        headlessFrame(o, nullptr);
        if (!preferences().lastError().empty() || !writeAll(writeEnd, &frame, sizeof frame)) _exit(7);
        catalogue = GameManager::instance->object().getComponent<game::CannonArray>();
    }
}

// True when `count` frames were read (or the pipe closed first: false).
bool readFrames(int readEnd, int count) {
    std::int32_t frame = 0;
    for (int i = 0; i < count; ++i)
        if (read(readEnd, &frame, sizeof frame) != sizeof frame) return false;
    return true;
}

TEST(StoreKill, AKilledGameNeverSplitsAPurchaseOrAReset) {
    test::TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    std::mt19937 random(2024);
    int emptyProfiles = 0, fullProfiles = 0;
    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE(round);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ends[0]);
            playStore(path, static_cast<unsigned>(round), ends[1]);
        }
        close(ends[1]);
        std::vector<std::int32_t> prices(kCannons, 0);
        const bool started = read(ends[0], prices.data(), prices.size() * sizeof prices[0]) ==
                             static_cast<ssize_t>(prices.size() * sizeof prices[0]);
        const bool ran = started && readFrames(ends[0], 5 + static_cast<int>(random() % 120));
        usleep(static_cast<useconds_t>(random() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ends[0]);
        ASSERT_TRUE(ran && WIFSIGNALED(status)) << "the child stopped on its own, status " << WEXITSTATUS(status);

        PreferenceStore store;
        std::string message;
        ASSERT_TRUE(store.open(path, &message)) << message;
        EXPECT_EQ(message, "");
        if (!store.hasKey("HasPlayedBefore")) {
            // A reset whose defaults had not been written yet: nothing at all is left.
            EXPECT_TRUE(store.entries().empty()) << "a reset was split: " << store.entries().size() << " keys remain";
            ++emptyProfiles;
            continue;
        }
        ++fullProfiles;
        long long paid = 0;
        for (int n = 0; n < kCannons; ++n) {
            const std::string key = GameManager::ownershipKey(n);
            ASSERT_TRUE(store.hasKey(key)) << "a reset or the first-run defaults were split: no " << key;
            if (n > 0 && store.getInt(key) != 0) paid += prices[n];
        }
        EXPECT_EQ(store.getInt(GameManager::ownershipKey(0)), 1) << "the first cannon is always owned";
        const long long coins = store.getInt("CoinCount");
        // Before the grant a fresh profile has nothing; after it, every coin is in the purse or paid
        // for a cannon that is owned.
        EXPECT_TRUE(coins + paid == kGrant || (coins == 0 && paid == 0))
            << coins << " coins and " << paid << " paid for owned cannons: a purchase was split";
        const int equipped = store.getInt("Cannon Index");
        EXPECT_TRUE(equipped == 0 || store.getInt(GameManager::ownershipKey(equipped)) != 0)
            << "cannon " << equipped << " is equipped but not owned";
        store.close();
    }
    std::printf("%d kills: %d found a reset profile, %d a played one\n", rounds(), emptyProfiles, fullProfiles);
}

}  // namespace
