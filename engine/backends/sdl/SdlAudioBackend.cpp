/*
 * Opens an SDL output device in queue mode and tops its queue up to a target depth. FramesWanted
 * gives the shortfall and Submit queues what was mixed for it; the shortfall is measured afresh on
 * each call, so frames SDL refused are asked for again. Open takes one reference on SDL's audio
 * subsystem, which a failed device open or the destructor gives back.
 */
#include "engine/backends/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sb {

std::shared_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error, int sampleRate,
                                                       float latencySeconds) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate > 0 ? sampleRate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr; // queue mode: we push from the main thread
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request; SDL converts format and channels itself, so
    // queued data stays stereo float while the rate must come from `have`.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = std::string("no audio output device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    backend->device_ = device;
    backend->rate_ = have.freq;
    const float latency = std::clamp(latencySeconds, 0.01f, 0.5f);
    // 0.05 s at 48000 Hz gives 2400 frames; 0.01 s at 8000 Hz gives 80, raised to 256.
    backend->targetFrames_ =
        std::max(256, static_cast<int>(std::lround(latency * static_cast<float>(have.freq))));
    if (const char* name = SDL_GetCurrentAudioDriver())
        backend->driver_ = name;
    // SDL opens devices paused, so the queue would not drain without this.
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudioBackend::QueuedFrames() const {
    // SDL reports bytes; a stereo float frame takes 8.
    return static_cast<int>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)));
}

int SdlAudioBackend::FramesWanted(float) {
    // Whatever the frame took, keep the queue `latency` deep: a long frame does not pile up sound,
    // and a stalled device does not make the mixer race ahead.
    return std::max(0, targetFrames_ - QueuedFrames());
}

void SdlAudioBackend::Submit(const float* interleavedStereo, int frames) {
    if (frames <= 0)
        return;
    const auto bytes = static_cast<Uint32>(static_cast<std::size_t>(frames) * 2 * sizeof(float));
    if (SDL_QueueAudio(device_, interleavedStereo, bytes) == 0)
        submitted_ += static_cast<std::uint64_t>(frames);
}

} // namespace sb
