// A temporary assets folder with WAV files made on the spot, so lengths and formats are known exactly.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace eng::test {

// Writes a 16-bit PCM WAV of a 440 Hz tone lasting `seconds`.
inline void writeToneWav(const std::filesystem::path& file, float seconds, int rate, int channels) {
    const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * static_cast<float>(rate)));
    std::vector<int16_t> pcm;
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.push_back(static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 440.0 * i / rate)));
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    u32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);  // PCM
    u16(o, static_cast<uint16_t>(channels));
    u32(o, static_cast<uint32_t>(rate));
    u32(o, static_cast<uint32_t>(rate * channels * 2));
    u16(o, static_cast<uint16_t>(channels * 2));
    u16(o, 16);
    o.write("data", 4);
    u32(o, dataBytes);
    o.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

// <tmp>/sound-test-XXXXXX/assets holding sounds/tone1s.wav (1 s mono, 22050 Hz),
// sounds/stereo.wav (0.5 s stereo, 44100 Hz) and sounds/blip.wav (0.05 s mono, 44100 Hz).
class SoundFolder {
public:
    SoundFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "sound-test-XXXXXX").string();
        if (mkdtemp(name.data())) m_base = name;
        writeToneWav(assets() / "sounds/tone1s.wav", 1.f, 22050, 1);
        writeToneWav(assets() / "sounds/stereo.wav", 0.5f, 44100, 2);
        writeToneWav(assets() / "sounds/blip.wav", 0.05f, 44100, 1);
    }
    ~SoundFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_base, ec);
    }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    std::filesystem::path base() const { return m_base; }
    std::filesystem::path assets() const { return m_base / "assets"; }

private:
    std::filesystem::path m_base;
};

}  // namespace eng::test
