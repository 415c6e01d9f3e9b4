// Scene files: any bytes as a scene are read and checked, or refused with a message naming the file.
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "engine/data/SceneLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clear();
    const auto root = fuzz::folder() / "assets";
    fuzz::write(root / "build.json", R"({"scenes": ["Fuzz"]})");
    fuzz::write(root / "scenes" / "Fuzz.json", data, size);
    eng::SceneLibrary library(root.string());
    std::string error;
    library.prepare("Fuzz", error);
    return 0;
}
