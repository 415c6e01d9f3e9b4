// Replay files: any bytes are read or refused with a message, never a crash or a hang.
#include <cstdint>
#include <string>

#include "engine/app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Replay replay;
    std::string error;
    replay.read(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    return 0;
}
