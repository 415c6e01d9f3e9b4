// A scratch folder for one fuzz process, emptied between inputs and removed at exit.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        // In memory where the system offers it: the profile target writes a file per input.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto p = base / ("game-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        static const struct Remover {
            std::filesystem::path path;
            ~Remover() {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        } remover{p};
        return p;
    }();
    return path;
}

inline void clear() {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder(), ec)) std::filesystem::remove_all(entry, ec);
}

inline void write(const std::filesystem::path& file, const void* data, size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void write(const std::filesystem::path& file, const std::string& text) { write(file, text.data(), text.size()); }

}  // namespace fuzz
