// The profile's open path: any bytes as the profile file open as a profile or are set aside, and the
// store then works (a write, a commit, a close).
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "engine/prefs/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clear();
    const auto file = fuzz::folder() / "prefs.sqlite";
    fuzz::write(file, data, size);
    eng::PreferenceStore store;
    std::string message;
    store.open(file.string(), &message);
    store.setInt("CoinCount", store.getInt("CoinCount") + 1);
    store.commit();
    store.close();
    return 0;
}
