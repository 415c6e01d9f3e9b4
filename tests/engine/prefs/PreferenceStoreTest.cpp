// The preference store: profile semantics, persistence, one transaction per frame, failed writes,
// damaged files.
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <functional>

namespace eng {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;
using test::TempFolder;

// Drives a store, in memory and on a file, through sets, deletes, commits, closes and reopens, and
// compares the entries it ends up with. entriesOnDisk opens another store on the same path, so a
// test sees what reached the file and not what the first store holds in memory. runSql works on a
// raw SQLite connection, which either competes with the store for the file or builds a database
// the store cannot use. Tests that need a file make it in a temporary folder of their own, so
// nothing carries over between them.
Entries entriesOnDisk(const std::string& path) {
    PreferenceStore store;
    std::string message;
    EXPECT_TRUE(store.open(path, &message)) << message;
    EXPECT_EQ(message, "");
    return store.entries();
}

// Runs SQL on a connection of the test's own, beside the store's.
void runSql(sqlite3* db, const char* sql) {
    char* error = nullptr;
    // A failed ASSERT returns from this function only, which is why it has to be void; the calling
    // test carries on after it.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

TEST(PreferenceStore, MissingKeysReadZeroAndZeroStillCountsAsPresent) {
    PreferenceStore store;
    store.openInMemory();
    EXPECT_FALSE(store.hasKey("CoinCount"));
    EXPECT_EQ(store.getInt("CoinCount"), 0);

    // getInt gives 0 for a missing key and for a stored 0 alike, so only hasKey can tell the two
    // apart.
    store.setInt("HasPlayedBefore", 0);
    store.setInt("CoinCount", -25);
    // Both ends of the int range, which a narrower type or a lost sign would change.
    store.setInt("Buyable_0", INT_MAX);
    store.setInt("Buyable_1", INT_MIN);
    EXPECT_TRUE(store.hasKey("HasPlayedBefore"));
    EXPECT_EQ(store.getInt("CoinCount"), -25);
    EXPECT_EQ(store.getInt("Buyable_0"), INT_MAX);
    EXPECT_EQ(store.getInt("Buyable_1"), INT_MIN);
    EXPECT_FALSE(store.hasKey("coincount")) << "keys are case-sensitive";

    store.deleteKey("CoinCount");
    EXPECT_FALSE(store.hasKey("CoinCount"));
    EXPECT_EQ(store.getInt("CoinCount"), 0);
    EXPECT_TRUE(store.hasKey("Buyable_0"));

    // Nothing in this test commits: deletes have to show in reads straight away.
    store.deleteAll();
    EXPECT_EQ(store.entries(), Entries{});
    EXPECT_FALSE(store.hasKey("HasPlayedBefore"));
    EXPECT_EQ(store.getInt("Buyable_0"), 0);
}

TEST(PreferenceStore, ValuesSurviveCloseAndReopenInNewFolders) {
    TempFolder folder;
    // Neither profile nor orbrunner exists in the new folder, so open has to create both levels.
    const std::string path = folder.file("profile/orbrunner/prefs.sqlite");
    // Keys that would break SQL built from text show that keys are only ever bound.
    const Entries written{{"", 7},           {"Buyable_63", 1},  {"Cannon Index", 42},
                          {"CoinCount", -3}, {"x'); DROP TABLE preferences; --", INT_MIN}};
    {
        PreferenceStore store;
        // Starts non-empty so that the check below proves a successful open clears the message.
        std::string message = "stale";
        ASSERT_TRUE(store.open(path, &message));
        EXPECT_EQ(message, "");
        EXPECT_EQ(store.path(), path);
        for (const auto& [key, value] : written) {
            store.setInt(key, value);
        }
    }  // the destructor commits and closes
    // The comparison covers order too: `written` is listed by the bytes of its keys, the empty key
    // first, and entries() has to return them that way.
    EXPECT_EQ(entriesOnDisk(path), written);

    PreferenceStore store;
    ASSERT_TRUE(store.open(path, nullptr));
    store.setInt("CoinCount", 10);
    // No commit comes before this, so the 10 read by `reopened` shows that close() writes pending
    // changes itself.
    store.close();
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.getInt("CoinCount"), 10) << "values stay readable after close";
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.open(path, nullptr));
    EXPECT_EQ(reopened.getInt("CoinCount"), 10);
    // A key this session never touched keeps the value of the earlier one.
    EXPECT_EQ(reopened.getInt("Cannon Index"), 42);
}

// A frame's set/delete/delete-all land in the order they were made, starting from {a: 1, b: 2}.
TEST(PreferenceStore, AFramesChangesLandInTheOrderTheyWereMade) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> frame;
        Entries expected;
    };
    // In the first case a becomes 5, delete-all drops a and b, then c is set, leaving {c: 3}.
    // Running the delete-all last would leave nothing, and running it first would leave a: 5 as
    // well.
    const std::vector<Case> cases{
        {"set after delete-all survives",
         [](PreferenceStore& s) { s.setInt("a", 5); s.deleteAll(); s.setInt("c", 3); },
         {{"c", 3}}},
        {"delete-all after set wins", [](PreferenceStore& s) { s.setInt("c", 3); s.deleteAll(); }, {}},
        {"delete then set again", [](PreferenceStore& s) { s.deleteKey("a"); s.setInt("a", -1); },
         {{"a", -1}, {"b", 2}}},
        {"set then delete", [](PreferenceStore& s) { s.setInt("c", 3); s.deleteKey("c"); s.deleteKey("b"); },
         {{"a", 1}}},
        {"last of several sets", [](PreferenceStore& s) { s.setInt("a", 9); s.setInt("a", 8); },
         {{"a", 8}, {"b", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("prefs.sqlite");
        PreferenceStore store;
        ASSERT_TRUE(store.open(path, nullptr));
        store.setInt("a", 1);
        store.setInt("b", 2);
        // Puts a and b on disk before the frame starts, so its deletes meet stored rows and not
        // just pending sets.
        store.commit();
        c.frame(store);
        store.commit();
        // Checked in memory and then through a second store, because the two could disagree if
        // commit applied the changes in another order.
        EXPECT_EQ(store.entries(), c.expected);
        EXPECT_EQ(entriesOnDisk(path), c.expected);
    }
}

// The game's store on a file of its own, with the balance of an earlier frame committed.
class PreferenceFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.open(path, nullptr));
        game.setInt("CoinCount", 100);
        game.commit();
    }
    // Member order matters: `path` is built from `folder`, and destruction runs backwards, so
    // `game` closes its file before the folder is removed.
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    PreferenceStore game;
};

TEST_F(PreferenceFile, WritesReachTheFileOnlyAtCommit) {
    EXPECT_FALSE(game.hasPendingChanges());

    game.setInt("CoinCount", 100);
    EXPECT_FALSE(game.hasPendingChanges()) << "an unchanged value is not written again";

    game.setInt("CoinCount", 50);
    game.setInt("Buyable_3", 1);
    EXPECT_TRUE(game.hasPendingChanges());
    EXPECT_EQ(entriesOnDisk(path), (Entries{{"CoinCount", 100}})) << "a second reader sees the last frame";

    game.commit();
    EXPECT_EQ(entriesOnDisk(path), (Entries{{"Buyable_3", 1}, {"CoinCount", 50}}));
}

TEST_F(PreferenceFile, AFailedWriteKeepsItsChangesForTheNextCommit) {
    // Another writer holding the file's write lock makes every write of the game fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write, and
    // the game's commits would go through.
    runSql(other, "BEGIN IMMEDIATE");
    game.setInt("CoinCount", 151);
    game.commit();
    game.deleteKey("Missing");
    game.setInt("Buyable_5", 1);
    // The second failure in a row: the 151 from the first failed commit must still be held while
    // Buyable_5 joins it.
    game.commit();
    EXPECT_NE(game.lastError().find(path), std::string::npos) << game.lastError();
    EXPECT_TRUE(game.hasPendingChanges());
    EXPECT_EQ(game.getInt("CoinCount"), 151);
    EXPECT_EQ(game.getInt("Buyable_5"), 1);

    runSql(other, "ROLLBACK");
    sqlite3_close(other);
    // No value is set again after the lock is released; this commit has to write what the two
    // failed ones left pending.
    game.commit();
    EXPECT_EQ(game.lastError(), "");
    EXPECT_FALSE(game.hasPendingChanges());
    EXPECT_EQ(entriesOnDisk(path), (Entries{{"Buyable_5", 1}, {"CoinCount", 151}}));
}

TEST(PreferenceStore, ADamagedFileIsMovedAsideAndAFreshProfileStarts) {
    // Returns a function that builds the file when called, since each case needs its file twice.
    // The lambda keeps the bare `sql` pointer, so the text must outlive the cases, as a literal
    // does.
    const auto makeDatabase = [](const char* sql) {
        return [sql](const std::string& path) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            runSql(db, sql);
            sqlite3_close(db);
        };
    };
    const auto makeBytes = [](std::string bytes) {
        return [bytes](const std::string& path) { test::writeBytes(path, bytes); };
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // The length 16 keeps the zero byte that ends SQLite's header string. The last two cases are
    // valid databases, so the layout alone has to get them moved aside.
    const std::vector<Case> cases{
        {"garbage bytes", makeBytes(std::string(3000, '\x5a'))},
        {"a database header over garbage", makeBytes(std::string("SQLite format 3\0", 16) + std::string(4096, '\x7f'))},
        {"a database of something else", makeDatabase("CREATE TABLE scores (name TEXT, points REAL)")},
        {"a preference table of another layout", makeDatabase("CREATE TABLE preferences (k TEXT, v TEXT)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("prefs.sqlite");
        std::string firstBytes;
        // The same path is damaged twice: the first file goes to .damaged-1, and the second finds
        // that name taken and goes to .damaged-2.
        for (const std::string& aside : {path + ".damaged-1", path + ".damaged-2"}) {
            c.make(path);
            // Read before open, which moves the file away from this path.
            const std::string bytes = test::readBytes(path);
            if (firstBytes.empty()) {
                firstBytes = bytes;
            }
            PreferenceStore store;
            std::string message;
            ASSERT_TRUE(store.open(path, &message)) << message;
            EXPECT_NE(message.find("moved it to " + aside + " and started a fresh profile"), std::string::npos)
                << message;
            EXPECT_EQ(test::readBytes(aside), bytes);
            EXPECT_EQ(store.entries(), Entries{});
            store.setInt("CoinCount", 5);
            store.close();
            EXPECT_EQ(entriesOnDisk(path), (Entries{{"CoinCount", 5}}));
            // Clears the fresh profile, or the next pass of makeDatabase would add its table to a
            // valid profile instead of building a foreign database.
            std::filesystem::remove(path);
        }
        EXPECT_EQ(test::readBytes(path + ".damaged-1"), firstBytes) << "an earlier damaged file is kept";
    }
}

TEST(PreferenceStore, AnUnusablePathLeavesTheStoreWorkingInMemory) {
    TempFolder folder;
    // A plain file where a folder is needed makes creating the parent fail for every user, which a
    // permission setting would not do for root.
    test::writeBytes(folder.file("not-a-folder"), "x");
    PreferenceStore store;
    std::string message;
    EXPECT_FALSE(store.open(folder.file("not-a-folder/prefs.sqlite"), &message));
    EXPECT_NE(message.find("kept in memory only"), std::string::npos) << message;
    EXPECT_EQ(store.lastError(), message);
    EXPECT_FALSE(store.isOpen());
    store.setInt("CoinCount", 3);
    store.commit();
    EXPECT_EQ(store.getInt("CoinCount"), 3);
    // With no file behind the store, commit still clears the pending state, so it does not build
    // up over a game.
    EXPECT_FALSE(store.hasPendingChanges());
}

}  // namespace
}  // namespace eng
