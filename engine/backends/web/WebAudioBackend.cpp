/*
 * Plays mixed stereo through Web Audio by scheduling each submitted block at the end of the one
 * before. The page holds the context and the time the queue ends; the C++ object keeps the rate,
 * the latency target and a frame count. FramesWanted compares the queue with the target, and
 * Submit extends it.
 */
#include "engine/backends/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace sb {

namespace {

// The context and the time the next buffer starts at live on the page (Module.sbAudio).
EM_JS(int, WebAudioOpen, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context)
        return 0;
    if (!Module.sbAudio) {
        // One context serves the page: opening again while it exists reuses it and its schedule.
        const ctx = new Context({latencyHint : 'interactive'});
        Module.sbAudio = {ctx : ctx, next : 0};
    }
    return Module.sbAudio.ctx.sampleRate | 0;
});

// A result of -1 means the context cannot play now, while 0 means it is running with nothing
// queued.
EM_JS(double, WebAudioQueuedSeconds, (), {
    const a = Module.sbAudio;
    if (!a || a.ctx.state != 'running')
        return -1;
    return Math.max(0, a.next - a.ctx.currentTime);
});

EM_JS(void, WebAudioSubmit, (const float* samples, int frames), {
    const a = Module.sbAudio;
    if (!a || a.ctx.state != 'running' || frames <= 0)
        return;
    const buffer = a.ctx.createBuffer(2, frames, a.ctx.sampleRate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    const base = samples >> 2;
    for (let i = 0; i < frames; ++i) {
        left[i] = HEAPF32[base + 2 * i];
        right[i] = HEAPF32[base + 2 * i + 1];
    }
    const source = a.ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(a.ctx.destination);
    // Back to back; after a gap (a hidden page, a slow frame) start again a little ahead.
    const start = Math.max(a.next, a.ctx.currentTime + 0.02);
    source.start(start);
    a.next = start + frames / a.ctx.sampleRate;
});

EM_JS(void, WebAudioResume, (), {
    if (Module.sbAudio && Module.sbAudio.ctx.state != 'running')
        Module.sbAudio.ctx.resume().catch(function(){});
});

EM_JS(void, WebAudioClose, (), {
    if (Module.sbAudio) {
        // The handler keeps a refused close from surfacing as an unhandled promise rejection.
        Module.sbAudio.ctx.close().catch(function(){});
        Module.sbAudio = null;
    }
});

} // namespace

std::shared_ptr<WebAudioBackend> WebAudioBackend::Open(std::string& error, float latencySeconds) {
    const int rate = WebAudioOpen();
    if (rate <= 0) {
        error = "this browser has no Web Audio";
        return nullptr;
    }
    std::shared_ptr<WebAudioBackend> backend(new WebAudioBackend());
    backend->rate_ = rate;
    backend->latency_ = latencySeconds;
    return backend;
}

WebAudioBackend::~WebAudioBackend() {
    WebAudioClose();
}

int WebAudioBackend::FramesWanted(float) {
    const double queued = WebAudioQueuedSeconds();
    if (queued < 0)
        return 0; // still locked (no gesture yet) or suspended: nothing would play
    // With a latency of 0.25 s, 0.125 s queued and 48000 Hz, 6000 frames are wanted. Rounding up
    // keeps the queue from falling short of the target.
    const double missing = static_cast<double>(latency_) - queued;
    return missing > 0 ? static_cast<int>(std::ceil(missing * rate_)) : 0;
}

void WebAudioBackend::Submit(const float* interleavedStereo, int frames) {
    WebAudioSubmit(interleavedStereo, frames);
    // The clamp keeps a negative count from wrapping the unsigned total.
    submitted_ += static_cast<std::uint64_t>(std::max(frames, 0));
}

void WebAudioBackend::Unlock() {
    WebAudioResume();
}

} // namespace sb
