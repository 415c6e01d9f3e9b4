// What the audio system needs of a sound output: numbered channels that each play one clip at a time.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Makes channels 0 .. count-1 exist; never removes any (so nothing playing is cut off).
    virtual void reserveChannels(int count) = 0;
    virtual int channelCount() const = 0;
    // Starts `clip` on `channel` from its beginning, replacing whatever that channel played.
    // volume 0..1; pitch > 0 scales speed and length; false when the output refused it.
    virtual bool play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                      bool loop) = 0;
    // Does ahead what the first play of `clip` at `pitch` would do (a mixer resamples it), so that
    // play costs no more than a later one.
    virtual void prepare(const std::shared_ptr<const AudioClip>& /*clip*/, float /*pitch*/) {}
    virtual void stop(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;
    virtual void setVolume(int channel, float volume) = 0;
    // Holds every channel where it is (the game is suspended behind a video or lost focus).
    virtual void setSuspended(bool suspended) = 0;
};

}  // namespace eng
