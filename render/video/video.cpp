#include "render/video/video.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "core/services/sound_services.h"
#include "render/video/video_manager.h"

namespace vt {

namespace {

constexpr std::uint64_t kAudioTrackSize = 12;
constexpr std::uint32_t kPlaceholderSide = 4;
// Far more than a frame step of the clock (0.1 s at most) holds at any real
// rate.
constexpr std::uint64_t kMaxFramesPerAdvance = 1000;

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// The name the sound system knows a video's sound by: the file's last piece
// with its extension replaced by ".bik".
std::string SoundNameOf(std::string_view fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    std::string_view piece = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = piece.rfind('.');
    if (dot != std::string_view::npos)
        piece = piece.substr(0, dot);
    std::string name(piece);
    name += ".bik";
    return name;
}

void FillRate(TVVideoTiming& timing)
{
    timing.fps = VideoRate(timing.fpsNumerator, timing.fpsDenominator);
    timing.frameDuration = FrameDurationOf(timing.fps);
}

}  // namespace

double VideoRate(std::uint32_t numerator, std::uint32_t denominator)
{
    if (numerator == 0 || denominator == 0)
        return 0;
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

double FrameDurationOf(double fps)
{
    if (!(fps > 0) || !std::isfinite(fps))
        return 0;
    const double duration = 1 / fps;
    return std::isfinite(duration) ? duration : 0;
}

TVVideoTiming ReadBinkTiming(TVStream& stream)
{
    TVBinkHeader header;
    stream.Read(header.signature);
    header.fileSize = stream.ReadU32();
    header.frameCountField = stream.ReadU32();
    header.largestFrameSize = stream.ReadU32();
    header.frameCount = stream.ReadU32();
    header.width = stream.ReadU32();
    header.height = stream.ReadU32();
    header.fpsNumerator = stream.ReadU32();
    header.fpsDenominator = stream.ReadU32();

    TVVideoTiming timing;
    timing.frameCount = header.frameCount;
    timing.fpsNumerator = header.fpsNumerator;
    timing.fpsDenominator = header.fpsDenominator;
    FillRate(timing);

    stream.Skip(4);  // video flags
    const std::uint32_t audioTracks = stream.ReadU32();
    stream.RequireRecords(audioTracks, kAudioTrackSize);
    stream.Skip(std::uint64_t{audioTracks} * kAudioTrackSize);
    stream.RequireRecords(header.frameCount, 4);
    for (std::uint64_t index = 0; index < header.frameCount; ++index)
        if ((stream.ReadU32() & 1) != 0)
            timing.keyframes.push_back(static_cast<std::uint32_t>(index + 1));
    timing.header = header;
    return timing;
}

TVVideoTiming ReadAltTiming(TVStream& stream)
{
    TVVideoTiming timing;
    timing.frameCount = stream.ReadU32();
    timing.fpsNumerator = stream.ReadU32();
    timing.fpsDenominator = stream.ReadU32();
    FillRate(timing);
    const std::uint32_t count = stream.ReadU32();
    stream.RequireRecords(count, 4);
    timing.keyframes.resize(count);
    for (std::uint32_t& keyframe : timing.keyframes)
        keyframe = stream.ReadU32();
    return timing;
}

// --- TVVideo -----------------------------------------------------------------------------

TVVideo::TVVideo(TVEventRegistry& events, const TVVideoContext& context, TVClassRegistry* registry)
    : TVVideoEvents(events),
      m_context(&context),
      m_registry(registry),
      m_markers(events, TVObjectList::Ownership::Referring)
{
}

TVVideo::~TVVideo()
{
    *m_alive = false;
    if (m_optimizationType != 0 && m_context->manager != nullptr)
        m_context->manager->Leave(*this);
    if (m_sound != nullptr)
        m_sound->UnsubscribeDestroy<&TVVideo::OnSoundDestroyed>(this);
}

// The record's fields in the order the engine reads them; the testkit's video
// writer writes the same layout.
void TVVideo::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    SetName(ReadCryptedString(stream));
    stream.Skip(1);
    m_fileName = ReadString(stream);
    m_recordLooping = stream.ReadU8();
    m_flag1 = stream.ReadU8();
    m_flag2 = stream.ReadU8();
    stream.Skip(4);
    m_markerFlag = stream.ReadU8();
    if (m_markerFlag != 0) {
        if (m_registry == nullptr)
            stream.Fail("video " + Quoted(Name()) + ": no class registry to read its frame markers");
        // Logs and throws for a type without a class.
        if (TVBase* folder = m_registry->ReadDataEntry(stream, Children(), this))
            CollectMarkers(*folder);
    }

    const TM4BFileSystem* files = m_registry != nullptr ? &m_registry->Files() : nullptr;
    if (files != nullptr && !m_fileName.empty()) {
        if (const TM4BItem* video = files->FindItem(m_fileName)) {
            FindSound();
            TVStream header = TM4BFileSystem::OpenItem(*video, m_fileName);
            ReadBinkHeader(header);
        } else if (const TM4BItem* alt = files->FindItem(m_fileName + ".alt")) {
            TVStream timing = TM4BFileSystem::OpenItem(*alt, m_fileName + ".alt");
            ReadAltFile(timing);
        }
    }
    MakePlaceholder();
    // The record's byte decides: the callers that want a loop ask for one,
    // and those that wait for a video's end would wait for ever on a loop.
    m_looping = m_recordLooping != 0;
    m_rangeStart = 1;
    m_rangeEnd = m_timing.frameCount;
}

bool TVVideo::ReadBinkHeader(TVStream& stream)
{
    try {
        SetTiming(ReadBinkTiming(stream));
        return true;
    } catch (const TVStreamError& error) {
        if (TVLog::WritesErrors())
            TVLog::ErrorLine("Video " + Quoted(Name()) + ": unable to read the header of " + Quoted(stream.Name()) +
                             ": " + error.what());
        return false;
    }
}

bool TVVideo::ReadAltFile(TVStream& stream)
{
    try {
        SetTiming(ReadAltTiming(stream));
        return true;
    } catch (const TVStreamError& error) {
        if (TVLog::WritesErrors())
            TVLog::ErrorLine("Video " + Quoted(Name()) + ": unable to read the timing file " + Quoted(stream.Name()) +
                             ": " + error.what());
        return false;
    }
}

void TVVideo::SetTiming(TVVideoTiming timing)
{
    m_timing = std::move(timing);
    m_sortedKeyframes = m_timing.keyframes;
    std::sort(m_sortedKeyframes.begin(), m_sortedKeyframes.end());
    m_rangeStart = 1;
    m_rangeEnd = m_timing.frameCount;
    m_current = 1;
    m_elapsed = 0;
    m_playing = false;
    m_endDue = false;
}

void TVVideo::CollectMarkers(TVBase& folder)
{
    std::vector<TVStateVariable*> markers;
    const auto take = [&markers](TVBase* object) {
        auto* variable = dynamic_cast<TVStateVariable*>(object);
        if (variable != nullptr && variable->Value() != nullptr && variable->Value()->Kind() == TVValueKind::U32)
            markers.push_back(variable);
    };
    take(&folder);
    for (TVBase* child : folder.Children())
        take(child);
    std::stable_sort(markers.begin(), markers.end(), [](const TVStateVariable* a, const TVStateVariable* b) {
        return a->Value()->GetU32() < b->Value()->GetU32();
    });
    m_markers.Clear();
    for (TVStateVariable* marker : markers)
        m_markers.AddReference(*marker);
}

void TVVideo::FindSound()
{
    if (m_context->sound == nullptr)
        return;
    TVSoundObject* sound = m_context->sound->FindSound(SoundNameOf(m_fileName));
    if (sound == m_sound)
        return;
    if (m_sound != nullptr)
        m_sound->UnsubscribeDestroy<&TVVideo::OnSoundDestroyed>(this);
    m_sound = sound;
    if (m_sound != nullptr)
        m_sound->SubscribeDestroy<&TVVideo::OnSoundDestroyed>(this);
}

void TVVideo::OnSoundDestroyed() { m_sound = nullptr; }

void TVVideo::MakePlaceholder()
{
    if (m_context->textures == nullptr || m_texture)
        return;
    auto texture = MakeResource<TVImageTexture>(*m_context->textures);
    // No picture is decoded: the video shows as an opaque black rectangle.
    if (texture->CreateBlank(kPlaceholderSide, kPlaceholderSide, gfx::Format::A8R8G8B8)) {
        gfx::LockedRect locked;
        if (texture->Lock(locked, gfx::Lock::None)) {
            const std::uint32_t bytesPerPixel = texture->BytesPerPixel();
            for (std::uint32_t y = 0; y < kPlaceholderSide; ++y) {
                auto* row = static_cast<std::byte*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch;
                for (std::uint32_t x = 0; x < kPlaceholderSide * bytesPerPixel; ++x)
                    row[x] = (x % 4 == 3) ? std::byte{0xFF} : std::byte{0};
            }
            texture->Unlock();
        }
    }
    m_texture = std::move(texture);
}

TVTexture* TVVideo::WidgetTexture() const
{
    return m_texture && m_texture->DeviceTexture() != nullptr ? m_texture.Get() : nullptr;
}

bool TVVideo::IsKeyframe(std::uint32_t frame) const
{
    return std::binary_search(m_sortedKeyframes.begin(), m_sortedKeyframes.end(), frame);
}

std::uint32_t TVVideo::ClampFrame(std::uint32_t frame) const
{
    if (m_timing.frameCount == 0)
        return frame;
    return std::clamp<std::uint32_t>(frame, 1, m_timing.frameCount);
}

void TVVideo::SetRange(std::uint32_t start, std::uint32_t end)
{
    m_rangeStart = ClampFrame(start);
    m_rangeEnd = ClampFrame(end);
}

void TVVideo::SetRangeStart(std::uint32_t frame) { m_rangeStart = ClampFrame(frame); }

void TVVideo::SetRangeEnd(std::uint32_t frame) { m_rangeEnd = ClampFrame(frame); }

void TVVideo::SetFps(double fps)
{
    m_timing.fps = fps > 0 && std::isfinite(fps) ? fps : 0;
    m_timing.frameDuration = FrameDurationOf(m_timing.fps);
}

void TVVideo::Play()
{
    if (m_playing)
        return;
    const std::shared_ptr<const bool> alive = m_alive;
    m_playing = true;
    // A video paused while stopped plays unpaused, and its sound with it.
    if (std::exchange(m_paused, false) && m_sound != nullptr)
        m_sound->Resume();
    m_elapsed = 0;
    ++m_moves;
    m_started.Fire(this);
    if (!*alive || !m_playing)
        return;
    if (m_timing.frameCount == 0) {
        m_endDue = true;
        return;
    }
    EnterFrame(ClampFrame(m_rangeStart), true);
}

void TVVideo::PlayFull()
{
    SetRange(1, m_timing.frameCount);
    m_playing = false;
    Play();
}

void TVVideo::Resume()
{
    if (m_paused) {
        Pause();
        return;
    }
    if (m_playing)
        return;
    const std::shared_ptr<const bool> alive = m_alive;
    m_playing = true;
    m_elapsed = 0;
    ++m_moves;
    m_started.Fire(this);
    if (*alive && m_playing && m_timing.frameCount == 0)
        m_endDue = true;
}

void TVVideo::Stop()
{
    m_playing = false;
    m_endDue = false;
    m_elapsed = 0;
    ++m_moves;
    if (m_sound != nullptr)
        m_sound->Stop();
}

void TVVideo::Pause()
{
    m_paused = !m_paused;
    if (m_sound != nullptr) {
        if (m_paused)
            m_sound->Pause();
        else
            m_sound->Resume();
    }
    m_pauseChanged.Fire(this, m_paused);
}

void TVVideo::GotoFrame(std::uint32_t frame)
{
    frame = ClampFrame(frame);
    if (frame == m_current)
        return;
    EnterFrame(frame, false);
}

void TVVideo::SetFrame(std::uint32_t frame)
{
    const std::shared_ptr<const bool> alive = m_alive;
    GotoFrame(frame);
    if (!*alive || m_timing.frameCount == 0)
        return;
    if (!AtRangeEnd()) {
        EnterFrame(NextFrame(), m_playing);
        return;
    }
    if (!m_playing)
        return;
    m_stopToFire = true;
    if (m_looping) {
        EnterFrame(ClampFrame(m_rangeStart), true);
    } else {
        m_playing = false;
        m_elapsed = 0;
    }
}

void TVVideo::SetOptimizationType(std::uint32_t type)
{
    const bool listed = m_optimizationType != 0;
    m_optimizationType = type;
    if (m_context->manager == nullptr || listed == (type != 0))
        return;
    if (type != 0)
        m_context->manager->Register(*this);
    else
        m_context->manager->Leave(*this);
}

// Fires what entering the frame fires; a frame entered in playback starts
// the sound again when it is a key frame. The caller checks whether the
// video survived.
void TVVideo::EnterFrame(std::uint32_t frame, bool playing)
{
    const std::shared_ptr<const bool> alive = m_alive;
    const bool changed = frame != m_current;
    m_current = frame;
    ++m_moves;
    if (changed) {
        m_frameChanged.Fire(this, static_cast<std::int32_t>(frame));
        if (!*alive)
            return;
    }
    if (playing && m_sound != nullptr && IsKeyframe(frame))
        m_sound->Restart();
    if (TVNotifyIntEvent* handlers = FoundFrameHandlers(frame))
        handlers->Fire(this, static_cast<std::int32_t>(frame));
}

bool TVVideo::AtRangeEnd() const
{
    return m_rangeStart <= m_rangeEnd ? m_current >= m_rangeEnd : m_current <= m_rangeEnd;
}

std::uint32_t TVVideo::NextFrame() const
{
    return ClampFrame(m_rangeStart <= m_rangeEnd ? m_current + 1 : m_current - 1);
}

// Playback steps on from the end of the range: the stop. The caller checks
// whether the video survived.
void TVVideo::ReachEnd()
{
    const std::shared_ptr<const bool> alive = m_alive;
    if (!m_looping) {
        m_playing = false;
        m_elapsed = 0;
        m_stopped.Fire(this);
        return;
    }
    const std::uint64_t moves = m_moves;
    m_stopped.Fire(this);
    // A handler that stopped, played or moved the video has put it where it
    // wants it.
    if (!*alive || !m_playing || m_moves != moves)
        return;
    if (m_timing.frameCount == 0)
        m_endDue = true;
    else
        EnterFrame(ClampFrame(m_rangeStart), true);
}

void TVVideo::Advance(double seconds)
{
    if (m_advancing)
        return;
    const std::shared_ptr<const bool> alive = m_alive;
    m_advancing = true;
    AdvancePlayback(seconds, *alive);
    if (*alive)
        m_advancing = false;
}

// `alive` is the caller's copy of the flag the video clears when it dies.
void TVVideo::AdvancePlayback(double seconds, const bool& alive)
{
    bool stopped = false;
    if (m_stopToFire) {
        m_stopToFire = false;
        stopped = true;
        m_stopped.Fire(this);
        if (!alive)
            return;
    }
    if (!m_playing || m_paused)
        return;
    if (m_endDue) {
        // One stop a tick: a due end after a stop of this tick waits.
        if (!stopped) {
            m_endDue = false;
            ReachEnd();
        }
        return;
    }

    const double duration = m_timing.frameDuration;
    if (!(duration > 0) || !(seconds > 0) || !std::isfinite(seconds))
        return;
    m_elapsed += seconds;
    // Steps of the clock that add up to whole frames (0.1 + 0.2 at 10 fps)
    // count as whole frames, whatever the rounding left of them.
    constexpr double kTolerance = 1e-9;
    const double due = std::floor(m_elapsed / duration + kTolerance);
    if (due < 1)
        return;
    m_elapsed = std::max(0.0, m_elapsed - due * duration);
    // One pass over the range is everything a looping video can show in one
    // call (a video that does not loop stops within it), and no real rate
    // makes a frame step of the clock hold more frames than the cap: the time
    // beyond is dropped, as a player drops what it cannot show.
    const std::uint64_t span =
        std::uint64_t{m_rangeStart <= m_rangeEnd ? m_rangeEnd - m_rangeStart : m_rangeStart - m_rangeEnd} + 1;
    const std::uint64_t cap = std::min<std::uint64_t>(span, kMaxFramesPerAdvance);
    const std::uint64_t steps = due >= static_cast<double>(cap) ? cap : static_cast<std::uint64_t>(due);
    for (std::uint64_t i = 0; i < steps && m_playing && !m_paused; ++i) {
        if (!AtRangeEnd()) {
            EnterFrame(NextFrame(), true);
        } else {
            // A second end in one tick waits for the next (a handler moved
            // the range, or a stop was due already).
            if (stopped)
                return;
            stopped = true;
            const bool looping = m_looping;
            ReachEnd();
            // A one-shot's handler that plays it again starts it afresh:
            // its frames begin with the next tick.
            if (!looping)
                return;
        }
        if (!alive)
            return;
    }
}

void AdvanceVideos(TVScene& scene, double seconds)
{
    for (const TVSceneList kind : {TVSceneList::Global, TVSceneList::Shared, TVSceneList::Node}) {
        const TVObjectList& list = scene.List(kind);
        // By index: a video's handlers may change the list.
        for (std::size_t i = 0; i < list.Count(); ++i)
            if (auto* video = dynamic_cast<TVTickedVideo*>(list.At(i)))
                video->Advance(seconds);
    }
}

void OfferVideoClass(TVClassCatalog& catalog, const TVVideoContext& context)
{
    catalog.AddTypeId(static_cast<std::int32_t>(TVVideo::kTypeId),
                      {"TVVideo", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVVideo>(c.registry.Events(), context, &c.registry);
                       }});
}

}  // namespace vt
