// Template files: any bytes as a template used by a scene are read and checked, or refused.
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "engine/data/SceneLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clear();
    const auto root = fuzz::folder() / "assets";
    fuzz::write(root / "build.json", R"({"scenes": ["Fuzz"]})");
    fuzz::write(root / "scenes" / "Fuzz.json", R"({"objects": [{"instance": "Fuzz", "name": "A"}, {"instance": "Fuzz"}]})");
    fuzz::write(root / "templates" / "Fuzz.json", data, size);
    eng::SceneLibrary library(root.string());
    std::string error;
    library.prepare("Fuzz", error);
    return 0;
}
