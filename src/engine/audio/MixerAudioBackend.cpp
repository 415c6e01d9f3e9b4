// The SDL2_mixer output. The mixer has no pitch control, so each clip is resampled to the device rate
// at the wanted speed once and the chunk kept for the next play at that pitch.
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Resample.h"

namespace eng {

struct MixerAudioBackend::Chunk {
    std::shared_ptr<const AudioClip> clip;
    std::vector<int16_t> pcm;  // the chunk plays straight from this buffer
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);  // frees the header only; pcm goes with this object
    }
};

namespace {
constexpr int kRate = 44100;
constexpr int kSpeakers = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms of latency at 44.1 kHz

int mixVolume(float volume) {
    if (!(volume > 0.f)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver: ") + SDL_GetError();
        return nullptr;
    }
    // No allowed changes: SDL converts to the device, so chunks are always in exactly this format.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kSpeakers, kBufferFrames, nullptr, 0) != 0) {
        error = std::string("no sound device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = kRate, speakers = kSpeakers;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate, &format, &speakers);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(rate, speakers));
}

MixerAudioBackend::MixerAudioBackend(int rate, int outChannels) : m_rate(rate), m_outChannels(outChannels) {}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);  // nothing may read a chunk's buffer once it is freed
    m_chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::reserveChannels(int count) {
    if (count > channelCount()) Mix_AllocateChannels(count);
}

int MixerAudioBackend::channelCount() const { return Mix_AllocateChannels(-1); }

MixerAudioBackend::Chunk* MixerAudioBackend::chunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    const auto key = std::make_pair(clip.get(), std::lround(pitch * 1000.f));
    auto it = m_chunks.find(key);
    if (it != m_chunks.end()) return it->second.get();
    auto c = std::make_unique<Chunk>();
    c->clip = clip;
    c->pcm = resampleClip(*clip, static_cast<float>(key.second) / 1000.f, m_rate, m_outChannels);
    if (c->pcm.empty()) return nullptr;
    c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()),
                                 static_cast<Uint32>(c->pcm.size() * sizeof(int16_t)));
    if (!c->chunk) return nullptr;
    return m_chunks.emplace(key, std::move(c)).first->second.get();
}

bool MixerAudioBackend::play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                             bool loop) {
    if (channel < 0 || channel >= channelCount() || !clip || !(pitch > 0.f)) return false;
    Chunk* c = chunkFor(clip, pitch);
    if (!c) return false;
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, c->chunk, loop ? -1 : 0) != channel) return false;
    if (m_suspended) Mix_Pause(channel);  // started behind a video: heard once the game goes on
    return true;
}

void MixerAudioBackend::prepare(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    if (clip && pitch > 0.f) chunkFor(clip, pitch);
}

void MixerAudioBackend::stop(int channel) {
    if (channel >= 0 && channel < channelCount()) Mix_HaltChannel(channel);
}

bool MixerAudioBackend::isPlaying(int channel) const {
    return channel >= 0 && channel < channelCount() && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::setVolume(int channel, float volume) {
    if (channel >= 0 && channel < channelCount()) Mix_Volume(channel, mixVolume(volume));
}

void MixerAudioBackend::setSuspended(bool suspended) {
    m_suspended = suspended;
    if (suspended) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace eng
