// The current preference store and the default place of its file.
#include "engine/prefs/Preferences.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace eng {

namespace {

constexpr const char* kGameFolder = "orbrunner";
constexpr const char* kFileName = "prefs.sqlite";

// Lives until the program exits; constant-initialised, so reading it costs no guard.
std::unique_ptr<PreferenceStore> g_current;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

PreferenceStore& preferences() {
    if (!g_current) {
        g_current = std::make_unique<PreferenceStore>();
        g_current->openInMemory();
    }
    return *g_current;
}

void setPreferences(std::unique_ptr<PreferenceStore> store) {
    // Moved out first so the old store closes while the new one is already current.
    std::unique_ptr<PreferenceStore> previous = std::move(g_current);
    g_current = std::move(store);
}

std::string defaultPreferencesPath() {
    // The XDG base directory rules ignore a relative $XDG_DATA_HOME.
    if (const std::string dataHome = environment("XDG_DATA_HOME"); !dataHome.empty() && dataHome.front() == '/') {
        return dataHome + "/" + kGameFolder + "/" + kFileName;
    }
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd* account = getpwuid(getuid()); account && account->pw_dir) {
            home = account->pw_dir;
        }
    }
    if (home.empty()) {
        return {};
    }
    return home + "/.local/share/" + kGameFolder + "/" + kFileName;
}

}  // namespace eng
