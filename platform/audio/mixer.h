#pragma once
// Our audio output library: streams of WAV data behind the user's file
// procedures and user streams behind a fill procedure, played, paused,
// stopped and freed by handle, with a linear volume, a loop flag that may
// change while playing, and end syncs at every real end and every loop wrap.
// Only the operations the sound code calls exist.
//
// Threads. Mixing runs in float on the mixer's own thread, which queues the
// result to SDL2's default device; sample data is decoded ahead on a second
// thread into a ring per stream, so neither SDL nor the mixing reads files.
// Syncs run on the mixing thread with no mixer lock held, at the exact frame
// where the stream ended, so a stream started from a sync follows the
// previous one without a gap. No operation called from another thread waits
// for a user procedure to return; the mixer's lock is held only while frames
// are added up or bookkeeping changes.
//
// Without a device (OutputMode::NoDevice) there are no threads: the owner
// calls Render, which decodes and mixes on the calling thread and runs the
// syncs there, so tests get exact, repeatable samples.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/audio/audio_types.h"

namespace vt::audio {

namespace detail {
class Channel;
class FrameSource;
class SdlOutput;
}  // namespace detail

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the default output at `rate` frames per second, stereo. False
    // (and nothing else happens: no message, no log) when there is no device.
    bool Init(OutputMode mode = OutputMode::Device, std::uint32_t rate = kDefaultOutputRate);
    bool IsInitialized() const { return m_initialized.load(); }
    OutputMode Mode() const { return m_mode; }
    std::uint32_t OutputRate() const { return m_rate; }
    bool SetConfig(ConfigOption option, std::uint32_t value);
    // Halts the output; streams keep their states.
    void Stop();
    // Closes the output and frees every stream, each file's Close called once.
    // Waits for a sync that is running; never call it from a sync, nor while
    // holding a lock that a sync takes.
    void Free();
    // The error left by the last operation that failed; making a stream
    // resets it to Ok.
    ErrorCode ErrorGetCode() const { return m_lastError.load(); }

    // A stream over a WAV file behind `file`, stopped at its start. Returns 0
    // (and closes the file) when the header is not one the mixer plays.
    Handle StreamCreateFileUser(StreamFlags flags, std::unique_ptr<UserFile> file);
    // A stream of 16-bit samples from `filler`, 1 or 2 channels. It has no
    // start to go back to, so the flags' loop (and mono) do not apply.
    Handle StreamCreate(std::uint32_t rate, std::uint32_t channels, StreamFlags flags,
                        std::unique_ptr<StreamFiller> filler);
    bool StreamFree(Handle handle);

    // With restart, plays from the start; without, resumes where it was
    // paused or stopped (and starts over when it had played to its end).
    bool ChannelPlay(Handle handle, bool restart);
    bool ChannelStop(Handle handle);
    bool ChannelPause(Handle handle);
    // Stopped for a handle that names no stream.
    ChannelState ChannelIsActive(Handle handle) const;
    bool ChannelSetAttribute(Handle handle, Attribute attribute, float value);
    bool ChannelSetLooping(Handle handle, bool loop);

    // Bytes count 16-bit samples of the stream's channels at its own rate.
    std::optional<std::uint64_t> ChannelGetLength(Handle handle) const;
    std::optional<std::uint64_t> ChannelGetPosition(Handle handle) const;
    std::optional<double> ChannelBytes2Seconds(Handle handle, std::uint64_t bytes) const;
    // Whole frames only.
    std::optional<std::uint64_t> ChannelSeconds2Bytes(Handle handle, double seconds) const;

    // `param` is kept for the library's form; end syncs take none.
    SyncHandle ChannelSetSync(Handle handle, SyncType type, std::uint64_t param, SyncProc proc);
    bool ChannelRemoveSync(Handle handle, SyncHandle sync);

    // NoDevice mode only: mixes stereo frames into `out` (two floats a frame)
    // now. Returns the frames written (0 in the other mode).
    std::size_t Render(std::span<float> out);
    // Output frames mixed since Init; inside a sync, the frame of its event.
    std::uint64_t MixedFrames() const { return m_mixedFrames.load(); }
    std::size_t StreamCount() const;

private:
    struct DecodeJob {
        detail::Channel* channel;
        std::uint32_t generation;
        bool rewind;
        std::uint64_t room;
        std::size_t markerRoom;
    };

    Handle Register(std::unique_ptr<detail::FrameSource> source, std::uint32_t rate,
                    std::optional<std::uint64_t> lengthFrames, bool loop);
    detail::Channel* Find(Handle handle) const;
    bool Fail(ErrorCode code) const;
    void RequestDecode();

    void MixBlock(float* out, std::size_t frames);
    struct SyncDue {
        Handle handle;
        SyncEvent event;
    };
    void FireSyncs(const std::vector<SyncDue>& due);
    void DecodePass();
    void MixThread();
    void DecodeThread();

    mutable std::mutex m_mutex;
    std::map<Handle, std::unique_ptr<detail::Channel>> m_channels;
    // Streams freed while their data was being decoded; the decoder closes them.
    std::vector<std::unique_ptr<detail::Channel>> m_orphans;
    Handle m_nextHandle = 1;
    SyncHandle m_nextSync = 1;
    float m_globalVolume = 1.0f;
    bool m_decodeRequested = false;

    std::atomic<bool> m_initialized{false};
    OutputMode m_mode = OutputMode::NoDevice;
    std::uint32_t m_rate = kDefaultOutputRate;
    mutable std::atomic<ErrorCode> m_lastError{ErrorCode::Ok};
    std::atomic<std::uint64_t> m_mixedFrames{0};
    std::atomic<bool> m_outputStopped{false};
    std::atomic<bool> m_quit{false};

    // Serialises Render and the mixing thread's use of the scratch below.
    std::mutex m_renderMutex;
    std::vector<SyncDue> m_events;
    std::vector<DecodeJob> m_jobs;

    std::unique_ptr<detail::SdlOutput> m_output;
    std::condition_variable m_decodeWake;
    std::thread m_mixThread;
    std::thread m_decodeThread;
};

}  // namespace vt::audio
