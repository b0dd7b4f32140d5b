/*
 * Runs the streams: creation decodes a first stretch of frames, DecodePass keeps the rings filled,
 * and MixBlock adds the playing streams into a stereo block and fires their syncs. With a device,
 * two threads do the decoding and the mixing; without one, both happen inside Render on the
 * caller's thread. m_mutex guards the stream tables and the state in each Channel, and is released
 * while a source decodes or closes and while a sync runs. m_renderMutex covers the mixing of a
 * block, so that Free can wait for it; where both are needed, it is taken first.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/channel.h"
#include "platform/audio/frame_source.h"
#include "platform/audio/sdl_output.h"
#include "platform/audio/wav_format.h"

namespace vt::audio {

using detail::Channel;
using detail::MarkerPassed;

namespace {

// Frames mixed at once; a stream's end splits a block at its exact frame.
constexpr std::size_t kBlockFrames = 512;
// What the device is kept supplied with: about 46 ms at 44.1 kHz.
constexpr std::size_t kTargetQueuedFrames = 2048;
// Decoded at creation, so a stream plays from its first frame on.
constexpr std::uint64_t kPrefillFrames = 4096;
// Ends at the very frame being mixed, each starting a stream that ends at
// once, could go on for ever; past this many in one block they wait for the next.
constexpr int kMaxImmediateRounds = 64;
constexpr std::uint32_t kMaxGlobalVolume = 10000;

// Call this without m_mutex held, because it runs the user's close procedure, which may call back
// into the mixer. A null channel is accepted, as StreamFree passes one when a decode job still
// uses the stream.
void CloseChannel(std::unique_ptr<Channel> channel)
{
    if (channel)
        channel->source->Close();
}

}  // namespace

Mixer::Mixer() = default;

Mixer::~Mixer() { Free(); }

bool Mixer::Fail(ErrorCode code) const
{
    m_lastError.store(code);
    return false;
}

bool Mixer::Init(OutputMode mode, std::uint32_t rate)
{
    if (m_initialized.load())
        return Fail(ErrorCode::AlreadyInitialized);
    if (rate == 0 || rate > kMaxSourceRate)
        return Fail(ErrorCode::IllegalParameter);
    m_mode = mode;
    m_rate = rate;
    // The flags and the output have to be in place before the threads start, since both loops read
    // them at once. m_quit may still be set from an earlier Free, and the threads would then leave
    // immediately.
    m_mixedFrames.store(0);
    m_outputStopped.store(false);
    m_quit.store(false);
    if (mode == OutputMode::Device) {
        m_output = detail::SdlOutput::Open(rate);
        if (!m_output)
            return Fail(ErrorCode::NoDevice);
        m_decodeThread = std::thread([this] { DecodeThread(); });
        m_mixThread = std::thread([this] { MixThread(); });
    }
    m_initialized.store(true);
    m_lastError.store(ErrorCode::Ok);
    return true;
}

bool Mixer::SetConfig(ConfigOption option, std::uint32_t value)
{
    switch (option) {
    case ConfigOption::UpdateThreads:
        // One thread always mixes; the setting only exists to be made.
        return true;
    case ConfigOption::GlobalStreamVolume: {
        if (value > kMaxGlobalVolume)
            return Fail(ErrorCode::IllegalParameter);
        std::lock_guard lock(m_mutex);
        m_globalVolume = static_cast<float>(value) / static_cast<float>(kMaxGlobalVolume);
        return true;
    }
    }
    return Fail(ErrorCode::IllegalParameter);
}

void Mixer::Stop()
{
    if (!m_initialized.load())
        return;
    // The streams keep their state and position: the mixing thread stops producing and Render
    // hands out silence without moving them on.
    m_outputStopped.store(true);
    if (m_output)
        m_output->SetPaused(true);
}

void Mixer::Free()
{
    if (!m_initialized.load())
        return;
    // A thread cannot join itself, so a call from a sync or a file procedure on the mixer's own
    // threads is refused. Without a device both ids are those of no thread and match no caller.
    if (std::this_thread::get_id() == m_mixThread.get_id() ||
        std::this_thread::get_id() == m_decodeThread.get_id()) {
        Fail(ErrorCode::IllegalParameter);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so that DecodeThread cannot test its wait condition just before the
        // change and then miss the wake-up.
        m_quit.store(true);
    }
    m_decodeWake.notify_all();
    if (m_mixThread.joinable())
        m_mixThread.join();
    if (m_decodeThread.joinable())
        m_decodeThread.join();
    // Only after the joins, because MixThread uses the output without a lock.
    m_output.reset();

    // Without a device there is no thread to join, so this lock is what waits for a Render still
    // in progress. After it no decode job is left, and the orphans can be destroyed too.
    std::lock_guard render(m_renderMutex);
    std::vector<std::unique_ptr<Channel>> dead;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [handle, channel] : m_channels)
            dead.push_back(std::move(channel));
        m_channels.clear();
        for (auto& channel : m_orphans)
            dead.push_back(std::move(channel));
        m_orphans.clear();
        m_initialized.store(false);
    }
    for (auto& channel : dead)
        CloseChannel(std::move(channel));
}

// The caller must hold m_mutex, and the pointer is good only while it does: once the lock is gone,
// another thread may free the stream.
Channel* Mixer::Find(Handle handle) const
{
    auto it = m_channels.find(handle);
    if (it == m_channels.end()) {
        m_lastError.store(ErrorCode::BadHandle);
        return nullptr;
    }
    return it->second.get();
}

// Takes m_mutex itself, so callers have to release it first. Without a device nothing is woken,
// since MixBlock decodes for itself.
void Mixer::RequestDecode()
{
    if (m_mode != OutputMode::Device)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_decodeRequested = true;
    }
    m_decodeWake.notify_one();
}

Handle Mixer::Register(std::unique_ptr<detail::FrameSource> source, std::uint32_t rate,
                       std::optional<std::uint64_t> lengthFrames, bool loop)
{
    Handle handle;
    {
        std::lock_guard lock(m_mutex);
        handle = m_nextHandle++;
        // 0 means no stream, so the counter steps over it when it overflows.
        if (m_nextHandle == 0)
            m_nextHandle = 1;
    }
    auto channel = std::make_unique<Channel>(handle, std::move(source), rate, m_rate, lengthFrames, loop);
    // Nobody else knows the stream yet, so its first frames are decoded here
    // without the lock.
    detail::RunDecode(*channel, false, kPrefillFrames, detail::FrameRing::kMaxMarkers);
    detail::CommitDecode(*channel);
    {
        std::lock_guard lock(m_mutex);
        // From here on the other threads can see the stream. It is still Stopped, and ChannelPlay
        // finds its first frames already in the ring.
        m_channels.emplace(handle, std::move(channel));
    }
    RequestDecode();
    m_lastError.store(ErrorCode::Ok);
    return handle;
}

Handle Mixer::StreamCreateFileUser(StreamFlags flags, std::unique_ptr<UserFile> file)
{
    if (!file) {
        Fail(ErrorCode::IllegalParameter);
        return 0;
    }
    // The mixer owns the file from the call on, so every failure below has to close it. The lambda
    // uses `file` by reference and must not be called once the file has been moved into the
    // source.
    auto closeFile = [&file] {
        try {
            file->Close();
        } catch (...) {
        }
    };
    if (!m_initialized.load()) {
        closeFile();
        Fail(ErrorCode::NotInitialized);
        return 0;
    }
    WavParseResult parsed;
    try {
        parsed = ParseWavHeader(*file);
    } catch (...) {
        parsed = {std::nullopt, ErrorCode::FileOpen};
    }
    if (!parsed.format) {
        closeFile();
        Fail(parsed.error);
        return 0;
    }
    const WavFormat format = *parsed.format;
    auto source = detail::MakeWavSource(std::move(file), format, flags.mono);
    // The division drops an incomplete last frame: 1001 bytes of 4-byte frames give a length of
    // 250.
    return Register(std::move(source), format.sampleRate, format.dataBytes / format.BytesPerFrame(),
                    flags.loop);
}

Handle Mixer::StreamCreate(std::uint32_t rate, std::uint32_t channels, StreamFlags /*flags*/,
                           std::unique_ptr<StreamFiller> filler)
{
    if (!m_initialized.load()) {
        Fail(ErrorCode::NotInitialized);
        return 0;
    }
    if (!filler || rate == 0 || rate > kMaxSourceRate || (channels != 1 && channels != 2)) {
        Fail(ErrorCode::IllegalParameter);
        return 0;
    }
    return Register(detail::MakeFillerSource(std::move(filler), channels), rate, std::nullopt, false);
}

bool Mixer::StreamFree(Handle handle)
{
    std::unique_ptr<Channel> dead;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_channels.find(handle);
        if (it == m_channels.end())
            return Fail(ErrorCode::BadHandle);
        // A decode job is using this channel without the lock, so it cannot be destroyed yet. It
        // waits in m_orphans, and DecodePass closes it when the job is done; the handle stops
        // working at once either way.
        if (it->second->busy) {
            it->second->freed = true;
            m_orphans.push_back(std::move(it->second));
        } else {
            dead = std::move(it->second);
        }
        m_channels.erase(it);
    }
    CloseChannel(std::move(dead));
    return true;
}

bool Mixer::ChannelPlay(Handle handle, bool restart)
{
    bool restarted = false;
    {
        std::lock_guard lock(m_mutex);
        Channel* channel = Find(handle);
        if (channel == nullptr)
            return false;
        // A stream that has not moved yet keeps its decoded frames, so a restart costs nothing and
        // plays without a gap. One that has ended starts over even when no restart was asked for,
        // as its ring holds nothing more to play.
        if ((restart && !channel->AtStart()) || channel->ended) {
            channel->Restart();
            restarted = true;
        }
        // After a restart the ring is still empty. The stream counts as playing and adds silence
        // until the first decode job is committed.
        channel->state = ChannelState::Playing;
    }
    if (restarted)
        RequestDecode();
    return true;
}

bool Mixer::ChannelStop(Handle handle)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return false;
    // The ring and the position stay, so ChannelPlay without a restart goes on from this place.
    channel->state = ChannelState::Stopped;
    return true;
}

bool Mixer::ChannelPause(Handle handle)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return false;
    if (channel->state != ChannelState::Playing)
        return Fail(ErrorCode::IllegalParameter);
    channel->state = ChannelState::Paused;
    return true;
}

ChannelState Mixer::ChannelIsActive(Handle handle) const
{
    std::lock_guard lock(m_mutex);
    const Channel* channel = Find(handle);
    // An unknown handle looks like a stopped stream; only the last error tells them apart.
    return channel == nullptr ? ChannelState::Stopped : channel->state;
}

bool Mixer::ChannelSetAttribute(Handle handle, Attribute attribute, float value)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return false;
    // NaN has to be refused here because std::max below would let it through, and it would then
    // spoil the whole mix. There is no upper bound on the volume, as MixBlock clamps the sum.
    if (attribute != Attribute::Volume || std::isnan(value))
        return Fail(ErrorCode::IllegalParameter);
    channel->volume = std::max(value, 0.0f);
    return true;
}

bool Mixer::ChannelSetLooping(Handle handle, bool loop)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return false;
    channel->loop = loop;
    return true;
}

std::optional<std::uint64_t> Mixer::ChannelGetLength(Handle handle) const
{
    std::lock_guard lock(m_mutex);
    const Channel* channel = Find(handle);
    if (channel == nullptr)
        return std::nullopt;
    if (!channel->lengthFrames) {
        Fail(ErrorCode::NotAvailable);
        return std::nullopt;
    }
    // Byte counts refer to the 16-bit frames delivered, not to the file. 1000 frames of 8-bit mono
    // report 2000 bytes, and a stereo file mixed down to mono counts one channel. Position and
    // time conversions use the same unit.
    return *channel->lengthFrames * channel->BytesPerFrame();
}

std::optional<std::uint64_t> Mixer::ChannelGetPosition(Handle handle) const
{
    std::lock_guard lock(m_mutex);
    const Channel* channel = Find(handle);
    if (channel == nullptr)
        return std::nullopt;
    // Counts from the start of the current pass, so it falls back when the stream wraps. It is the
    // mixed position, which runs ahead of what is heard by whatever the device still has queued.
    return channel->PositionFrames() * channel->BytesPerFrame();
}

std::optional<double> Mixer::ChannelBytes2Seconds(Handle handle, std::uint64_t bytes) const
{
    std::lock_guard lock(m_mutex);
    const Channel* channel = Find(handle);
    if (channel == nullptr)
        return std::nullopt;
    // The integer division comes first and drops a part of a frame: 7 bytes of 4-byte frames count
    // as one frame.
    return static_cast<double>(bytes / channel->BytesPerFrame()) / channel->sourceRate;
}

std::optional<std::uint64_t> Mixer::ChannelSeconds2Bytes(Handle handle, double seconds) const
{
    std::lock_guard lock(m_mutex);
    const Channel* channel = Find(handle);
    if (channel == nullptr)
        return std::nullopt;
    // Written this way round so that NaN gives 0 as well, along with negative times.
    if (!(seconds > 0))
        return 0;
    // Beyond this many frames no stream's length can reach.
    constexpr double kMostFrames = 9.0e15;
    // The cap keeps the cast in range even for an infinite time. 1.5 seconds at 44100 are 66150
    // frames, or 264600 bytes for a stereo stream.
    double frames = std::min(std::floor(seconds * channel->sourceRate), kMostFrames);
    return static_cast<std::uint64_t>(frames) * channel->BytesPerFrame();
}

SyncHandle Mixer::ChannelSetSync(Handle handle, SyncType type, std::uint64_t /*param*/, SyncProc proc)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return 0;
    if (type != SyncType::End || !proc) {
        Fail(ErrorCode::IllegalParameter);
        return 0;
    }
    SyncHandle id = m_nextSync++;
    if (m_nextSync == 0)
        m_nextSync = 1;
    channel->syncs.push_back({id, std::move(proc)});
    return id;
}

bool Mixer::ChannelRemoveSync(Handle handle, SyncHandle sync)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return false;
    auto& syncs = channel->syncs;
    auto it = std::find_if(syncs.begin(), syncs.end(), [sync](const auto& s) { return s.id == sync; });
    if (it == syncs.end())
        return Fail(ErrorCode::BadHandle);
    // FireSyncs works on a copy of the list, so a sync removed while an event is being delivered
    // may still be called for that event.
    syncs.erase(it);
    return true;
}

std::size_t Mixer::StreamCount() const
{
    std::lock_guard lock(m_mutex);
    return m_channels.size();
}

std::size_t Mixer::Render(std::span<float> out)
{
    if (!m_initialized.load() || m_mode != OutputMode::NoDevice)
        return 0;
    std::lock_guard render(m_renderMutex);
    // An odd float at the end of `out` is left as it was. 1200 frames are mixed as blocks of 512,
    // 512 and 176.
    const std::size_t frames = out.size() / 2;
    for (std::size_t done = 0; done < frames;) {
        std::size_t n = std::min(kBlockFrames, frames - done);
        if (m_outputStopped.load())
            std::fill_n(out.data() + 2 * done, 2 * n, 0.0f);
        else
            MixBlock(out.data() + 2 * done, n);
        done += n;
    }
    return frames;
}

void Mixer::MixBlock(float* out, std::size_t frames)
{
    std::fill_n(out, 2 * frames, 0.0f);
    int immediateRounds = 0;
    bool deferImmediate = false;
    for (std::size_t done = 0; done < frames;) {
        // Done again for each piece of the block, so that a stream started or restarted by a sync
        // has its frames ready at the very next one.
        if (m_mode == OutputMode::NoDevice)
            DecodePass();
        m_events.clear();
        {
            std::lock_guard lock(m_mutex);
            // The block is cut where the first stream reaches the end of its
            // data, so that its sync (and whatever it starts) acts at that frame.
            std::size_t span = frames - done;
            for (const auto& [handle, channel] : m_channels) {
                if (channel->state != ChannelState::Playing)
                    continue;
                auto toMarker = channel->FramesToMarker();
                // If one stream has 100 frames left in a block of 512, every stream is mixed for
                // 100, the syncs run, and the other 412 follow. A marker that is already due makes
                // the span 0, and the round then only passes markers.
                if (toMarker && !(deferImmediate && *toMarker == 0))
                    span = static_cast<std::size_t>(std::min<std::uint64_t>(span, *toMarker));
            }
            for (const auto& [handle, channel] : m_channels) {
                if (channel->state != ChannelState::Playing)
                    continue;
                // Leaves the marker in place for the next block. With these streams skipped, the
                // span is above 0 again and the block is sure to finish.
                if (deferImmediate && channel->FramesToMarker() == std::optional<std::uint64_t>(0))
                    continue;
                // May add fewer frames than the span when the ring runs dry; the rest of the span
                // stays silent for this stream while the others go on.
                channel->MixInto(out + 2 * done, span, channel->volume * m_globalVolume);
                switch (channel->PassMarker()) {
                case MarkerPassed::None: break;
                case MarkerPassed::Wrapped: m_events.push_back({handle, SyncEvent::Wrapped}); break;
                case MarkerPassed::Ended: m_events.push_back({handle, SyncEvent::Ended}); break;
                }
            }
            done += span;
            m_mixedFrames.fetch_add(span);
            if (span == 0 && ++immediateRounds > kMaxImmediateRounds)
                deferImmediate = true;
        }
        // The events carry handles, not pointers, because an earlier sync may free a stream that
        // is still waiting in this list.
        if (!m_events.empty())
            FireSyncs(m_events);
    }
    // Clamped once, after all streams are added: two at 0.8 sum to 1.6 and come out as 1.0.
    for (std::size_t i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::FireSyncs(const std::vector<SyncDue>& due)
{
    for (const auto& [handle, event] : due) {
        std::vector<detail::SyncEntry> syncs;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_channels.find(handle);
            if (it == m_channels.end())
                continue;
            // Copied so that the calls can run without the lock, and a sync may remove itself or
            // free its stream while the list is being walked.
            syncs = it->second->syncs;
        }
        for (const auto& sync : syncs) {
            try {
                sync.proc(sync.id, handle, event);
            } catch (...) {
                // A sync's failure is its own; the mixing goes on.
            }
        }
    }
}

// Works in three steps: jobs are collected under the lock, decoded without it, and committed under
// it again. Slow file reads therefore do not hold up the mixing.
void Mixer::DecodePass()
{
    m_jobs.clear();
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [handle, channel] : m_channels) {
            if (!channel->WantsDecode())
                continue;
            m_jobs.push_back({channel.get(), channel->generation, channel->rewindPending,
                              channel->ring.Room(channel->frame), channel->ring.MarkerRoom()});
            // Cleared before decoding, so that a Restart made during the job sets it again and the
            // next pass rewinds once more. The busy flag keeps StreamFree from destroying the
            // channel and a second job from using its scratch.
            channel->rewindPending = false;
            channel->busy = true;
        }
    }
    if (m_jobs.empty())
        return;
    for (const DecodeJob& job : m_jobs)
        detail::RunDecode(*job.channel, job.rewind, job.room, job.markerRoom);
    std::vector<std::unique_ptr<Channel>> dead;
    {
        std::lock_guard lock(m_mutex);
        for (const DecodeJob& job : m_jobs) {
            Channel* channel = job.channel;
            channel->busy = false;
            if (channel->freed) {
                auto it = std::find_if(m_orphans.begin(), m_orphans.end(),
                                       [channel](const auto& c) { return c.get() == channel; });
                dead.push_back(std::move(*it));
                // Frames from a job that a Restart overtook are not committed, since they belong
                // to the old position; the pending rewind fetches the data anew.
                m_orphans.erase(it);
            } else if (job.generation == channel->generation) {
                detail::CommitDecode(*channel);
            }
        }
    }
    for (auto& channel : dead)
        CloseChannel(std::move(channel));
}

void Mixer::MixThread()
{
    std::vector<float> block(2 * kBlockFrames);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t produced = 0;
    while (!m_quit.load()) {
        bool mix = false;
        if (!m_outputStopped.load() && m_output->QueuedFrames() < kTargetQueuedFrames) {
            // Also paced by the clock, in case a device takes frames faster
            // than it plays them.
            auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
            // Allows the frames the clock has used up plus two full queues: one second in at 44100
            // that is 48196 frames. The margin lets the queue fill at the start.
            mix = static_cast<double>(produced) < elapsed.count() * m_rate + 2.0 * kTargetQueuedFrames;
        }
        if (!mix) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        {
            std::lock_guard render(m_renderMutex);
            MixBlock(block.data(), kBlockFrames);
        }
        m_output->Queue(block);
        produced += kBlockFrames;
        // The block just mixed has made room in the rings, so the decoder is woken now rather than
        // at its next timeout.
        RequestDecode();
    }
}

void Mixer::DecodeThread()
{
    while (!m_quit.load()) {
        DecodePass();
        std::unique_lock lock(m_mutex);
        // A request made during DecodePass has left the flag set, so the wait returns at once and
        // the request is not lost. The timeout also finds streams that need frames when nobody has
        // asked.
        m_decodeWake.wait_for(lock, std::chrono::milliseconds(5),
                              [this] { return m_quit.load() || m_decodeRequested; });
        m_decodeRequested = false;
    }
}

}  // namespace vt::audio
