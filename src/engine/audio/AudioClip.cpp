// Clip loading: WAV files under the assets root, decoded by SDL into 16-bit samples, cached by path.
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Type.h"
#include "engine/data/AssetLibrary.h"
#include "engine/data/AssetPath.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Sounds are short effects; anything larger is a mistake in the data, refused before decoding.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Exactly one half is filled: decode() sets `clip` on success and `error` on each failing return,
// so a null `clip` means the message is there to read.
struct CacheEntry {
    std::shared_ptr<const AudioClip> clip;
    std::string error;
};

std::string& rootSetting() {
    static std::string root = AssetLibrary::gameRoot();
    return root;
}

std::unordered_map<std::string, CacheEntry>& cache() {
    static std::unordered_map<std::string, CacheEntry> entries;
    return entries;
}

// The cache is keyed by relative path alone, so it has to go whenever the root goes back;
// otherwise a clip decoded under the earlier root would answer for the same path under this one.
StaticResetRegistrar s_reset([] {
    rootSetting() = AssetLibrary::gameRoot();
    cache().clear();
});

CacheEntry decode(const std::string& rel) {
    CacheEntry entry;
    // The message names the file already: keep only what is wrong with it.
    std::string plain, problem;
    if (!checkAssetPath(rootSetting(), rel, plain, problem)) {
        entry.error = problem.starts_with("no such file") ? "no such sound file" : "not a path inside assets/ (" + problem + ")";
        return entry;
    }
    const fs::path file = fs::path(rootSetting()) / plain;
    std::error_code ec;
    // The error_code overload reports a file that cannot be measured through `ec` instead of
    // throwing.
    const std::uintmax_t bytes = fs::file_size(file, ec);
    if (ec) {
        entry.error = "cannot read the sound file (" + ec.message() + ")";
        return entry;
    }
    if (bytes > kMaxFileBytes) {
        entry.error = "sound file too large (" + std::to_string(bytes) + " bytes)";
        return entry;
    }

    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, &wavFormat, &data, &length)) {
        entry.error = std::string("not a readable WAV file (") + SDL_GetError() + ")";
        return entry;
    }
    // To signed 16-bit in the machine's byte order, at most two channels, at the file's own rate.
    const int channels = std::min<int>(wavFormat.channels, 2);
    SDL_AudioCVT cvt{};
    // The same rate is given on both sides, so only sample format and channel count can change.
    // The result is negative when SDL cannot convert, 0 when the samples already fit and 1 when a
    // conversion has to run.
    const int need = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                                       static_cast<Uint8>(channels), wavFormat.freq);
    if (need < 0) {
        entry.error = std::string("unsupported WAV format (") + SDL_GetError() + ")";
        SDL_FreeWAV(data);
        return entry;
    }
    // SDL converts in place and may need more room on the way than the input takes: 1000 bytes
    // with a len_mult of 2 need a 2000-byte buffer.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::copy(data, data + length, buffer.begin());
    SDL_FreeWAV(data);
    size_t outBytes = length;
    if (need == 1) {
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            entry.error = std::string("cannot convert the WAV samples (") + SDL_GetError() + ")";
            return entry;
        }
        // The converted length can differ from both the input and the buffer size, so only len_cvt
        // tells how many bytes hold sound.
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    // The division drops an odd last byte: 1001 bytes give 500 samples, and the copy below then
    // takes exactly 1000.
    std::vector<int16_t> samples(outBytes / sizeof(int16_t));
    std::copy_n(buffer.data(), samples.size() * sizeof(int16_t), reinterpret_cast<Uint8*>(samples.data()));
    entry.clip = std::make_shared<const AudioClip>(rel, std::move(samples), channels, wavFormat.freq);
    return entry;
}

}  // namespace

AudioClip::AudioClip(std::string path, std::vector<int16_t> samples, int channels, int sampleRate)
    : m_path(std::move(path)), m_samples(std::move(samples)), m_channels(std::clamp(channels, 1, 2)),
      m_sampleRate(sampleRate) {}

// A path is decoded at most once while its entry stays cached, and a failed entry repeats its
// stored message on each call. `error` is written only on failure, so "sounds/x.wav" may give
// "assets/sounds/x.wav: no such sound file"; a path starting with a slash is shown as it is.
std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path, std::string* error) {
    auto& entries = cache();
    auto it = entries.find(path);
    if (it == entries.end()) it = entries.emplace(path, decode(path)).first;
    if (!it->second.clip && error) *error = (path.starts_with('/') ? path : "assets/" + path) + ": " + it->second.error;
    return it->second.clip;
}

// An entry already cached is returned as it stands, so this gives null without another try when
// load() has failed on the path before.
std::shared_ptr<const AudioClip> AudioClip::preload(const std::string& path) {
    auto& entries = cache();
    if (auto it = entries.find(path); it != entries.end()) return it->second.clip;
    CacheEntry entry = decode(path);
    if (!entry.clip) return nullptr;
    return entries.emplace(path, std::move(entry)).first->second.clip;
}

// Clips still held elsewhere outlive the emptied cache through their shared pointers.
void AudioClip::setAssetsRoot(std::string root) {
    rootSetting() = std::move(root);
    cache().clear();
}

const std::string& AudioClip::assetsRoot() { return rootSetting(); }

void AudioClip::clearCache() { cache().clear(); }

}  // namespace eng
