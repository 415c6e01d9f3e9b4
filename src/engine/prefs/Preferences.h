// The process-wide preference store the game reads and writes, and where its file lives.
#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <memory>
#include <string>

namespace eng {

// The current store. Until setPreferences() installs one it is a store in memory, so tests and
// headless runs work without a file. The reference is valid until the next setPreferences().
PreferenceStore& preferences();

// Makes `store` the current one; the previous store commits and closes. Null goes back to a fresh
// store in memory.
void setPreferences(std::unique_ptr<PreferenceStore> store);

// Where the profile lives: $XDG_DATA_HOME/orbrunner/prefs.sqlite, else
// $HOME/.local/share/orbrunner/prefs.sqlite (the account's home when $HOME is unset); empty when
// there is no home at all.
std::string defaultPreferencesPath();

}  // namespace eng
