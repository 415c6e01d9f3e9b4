// The process-wide store and the default place of the profile.
#include "engine/prefs/Preferences.h"
#include "engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace eng {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into m_old before apply runs, because setenv may invalidate the
    // pointer that getenv returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        apply(value);
    }
    // A variable that was unset before leaves m_old empty, so it is unset again and not left as an
    // empty string.
    ~ScopedEnv() { apply(m_old); }

private:
    void apply(const std::optional<std::string>& value) {
        // nullopt removes the variable, while "" sets it to an empty value; the path test has a
        // case for each.
        value ? setenv(m_name, value->c_str(), 1) : unsetenv(m_name);
    }
    // Held as a pointer and used again in the destructor, so the name must outlive the object; the
    // callers pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Preferences, DefaultPathFollowsTheXdgDataFolder) {
    struct Case {
        std::optional<std::string> dataHome;
        std::string expected;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const std::vector<Case> cases{
        {"/data", "/data/orbrunner/prefs.sqlite"},
        {std::nullopt, "/home/ada/.local/share/orbrunner/prefs.sqlite"},
        {"", "/home/ada/.local/share/orbrunner/prefs.sqlite"},
        {"relative/data", "/home/ada/.local/share/orbrunner/prefs.sqlite"},
    };
    const ScopedEnv home("HOME", "/home/ada");
    for (const Case& c : cases) {
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(defaultPreferencesPath(), c.expected) << c.dataHome.value_or("(unset)");
    }
}

TEST(Preferences, TheCurrentStoreStartsInMemoryAndCanBeReplaced) {
    preferences().setInt("CoinCount", 7);
    EXPECT_EQ(preferences().getInt("CoinCount"), 7);
    EXPECT_EQ(preferences().path(), "");

    test::TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    auto onFile = std::make_unique<PreferenceStore>();
    ASSERT_TRUE(onFile->open(path, nullptr));
    setPreferences(std::move(onFile));
    EXPECT_EQ(preferences().path(), path);
    // The 7 belonged to the replaced store; values are not carried over to the new one.
    EXPECT_FALSE(preferences().hasKey("CoinCount"));
    preferences().setInt("CoinCount", 12);

    setPreferences(nullptr);  // the file store commits as it goes
    EXPECT_FALSE(preferences().hasKey("CoinCount"));
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.open(path, nullptr));
    EXPECT_EQ(reopened.getInt("CoinCount"), 12);
}

}  // namespace
}  // namespace eng
