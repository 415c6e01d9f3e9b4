// A decoded sound: 16-bit samples (interleaved when stereo) loaded once from a WAV under assets/ and
// shared by every source that plays it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    // `path` names the clip in messages and the play log (relative to assets/ when loaded).
    AudioClip(std::string path, std::vector<int16_t> samples, int channels, int sampleRate);

    // The clip at `path` relative to the assets root, decoded on first use and cached for the
    // process. Null when the path leaves the assets root or the file is missing or not a WAV; the
    // message then names the file ("assets/sounds/x.wav: ..."). Failures are cached too.
    static std::shared_ptr<const AudioClip> load(const std::string& path, std::string* error = nullptr);
    // Decodes the clip into that cache ahead of its first play (a scene start does it for every sound
    // the scene can play). A failure is not kept, so the play that comes later reports it as before.
    static std::shared_ptr<const AudioClip> preload(const std::string& path);

    // The folder clip paths are relative to: AssetLibrary::gameRoot() until changed (tests point it at a
    // temporary folder). Changing it empties the cache; resetAll() restores the default.
    static void setAssetsRoot(std::string root);
    static const std::string& assetsRoot();
    static void clearCache();

    const std::string& path() const { return m_path; }
    int channels() const { return m_channels; }      // 1 or 2
    int sampleRate() const { return m_sampleRate; }  // frames per second
    size_t frames() const { return m_channels > 0 ? m_samples.size() / static_cast<size_t>(m_channels) : 0; }
    const std::vector<int16_t>& samples() const { return m_samples; }
    // Length at pitch 1, in seconds.
    float seconds() const { return m_sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(m_sampleRate) : 0.f; }

private:
    std::string m_path;
    std::vector<int16_t> m_samples;
    int m_channels = 1;
    int m_sampleRate = 44100;
};

}  // namespace eng
