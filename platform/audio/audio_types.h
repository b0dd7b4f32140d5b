#pragma once
// The vocabulary of the mixer: handles, flags, states, and the two kinds of
// user data a stream can be made from (a file behind four procedures, or a
// procedure that fills buffers).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vt::audio {

// Names a stream; 0 never does. Handles are not reused while the mixer lives,
// so a stale handle fails instead of reaching another stream.
using Handle = std::uint32_t;
// Names a sync on a stream; 0 never does.
using SyncHandle = std::uint32_t;

inline constexpr std::uint32_t kDefaultOutputRate = 44100;

// Set in a fill procedure's result once the stream has delivered its last byte.
inline constexpr std::uint32_t kStreamEnded = 0x80000000u;

enum class OutputMode {
    // SDL's default output device, fed by the mixer's own thread.
    Device,
    // No device and no threads: the owner pulls mixed frames with Render.
    NoDevice,
};

struct StreamFlags {
    // Plays the data again from its start whenever it ends.
    bool loop = false;
    // Mixes a two-channel file down to one channel.
    bool mono = false;
};

// Numbered as the original library numbers them, which the sound code tests.
enum class ChannelState : std::uint8_t { Stopped = 0, Playing = 1, Paused = 3 };

enum class ErrorCode : std::uint8_t {
    Ok,
    NotInitialized,
    AlreadyInitialized,
    NoDevice,
    BadHandle,
    // The file procedures failed (a seek or a read of the header).
    FileOpen,
    // The data is not a WAV file of a kind the mixer plays.
    Format,
    // The value asked for does not exist for this stream (a user stream's length).
    NotAvailable,
    IllegalParameter,
};

enum class Attribute : std::uint8_t { Volume };
enum class SyncType : std::uint8_t { End };
enum class ConfigOption : std::uint8_t {
    // The number of threads that mix; the mixer always has exactly one.
    UpdateThreads,
    // A master volume of all streams, 0 to 10000.
    GlobalStreamVolume,
};

// The four file procedures of a stream over the user's data. The mixer owns
// the object from creation on: it reads the WAV header through it on the
// creating thread, then reads the sample data on its decoding thread, and
// calls Close exactly once (when the stream is freed, after any read in
// progress has returned, or at once when creation fails) before destroying it.
// Exceptions thrown by the procedures count as a failed read or seek.
class UserFile {
public:
    virtual ~UserFile() = default;
    virtual void Close() {}
    virtual std::uint64_t Length() = 0;
    // Bytes delivered; 0 means the data has ended.
    virtual std::size_t Read(std::span<std::byte> buffer) = 0;
    virtual bool Seek(std::uint64_t offset) = 0;
};

// The fill procedure of a user stream of 16-bit samples. Returns the bytes
// written, with kStreamEnded set once the stream has ended. Owned by the mixer
// like a UserFile, and called on its decoding thread.
class StreamFiller {
public:
    virtual ~StreamFiller() = default;
    virtual std::uint32_t Fill(std::span<std::byte> buffer) = 0;
};

// What happened where a sync was called: the stream went back to its start
// (it loops) or played its last frame. Passed on because nobody else can tell
// afterwards: by the time the sync runs, another thread may have paused,
// stopped or restarted the stream.
enum class SyncEvent : std::uint8_t { Wrapped, Ended };

// Called on the mixing thread (or the thread calling Render) when a stream
// ends or wraps around, with no lock of the mixer held: it may call any mixer
// operation, free its own stream and start the next one.
using SyncProc = std::function<void(SyncHandle sync, Handle channel, SyncEvent event)>;

}  // namespace vt::audio
