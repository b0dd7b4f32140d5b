#pragma once
// The game's videos, by their timing alone. The pictures of a video are not
// decoded: a TVVideo (object type 41) keeps the frame count, the rate and the
// key frames, read from the video file's container header (".bik") or, when
// the archive holds no video file, from a small timing file (the file name
// with ".alt" appended), and a 4 x 4 placeholder texture. Its playback
// position advances with the frame clock, and the frame-change, key-frame,
// start, pause and stop events fire as the game's videos fire them; at every
// key frame reached in playback the video's sound starts again, so picture
// and sound stay together. Animated textures and video surfaces show it.
//
// When a stop reaches its handlers. A video stops each time playback steps
// on from the end of its play range, forwards or backwards, looping or not:
// a video that does not loop has stopped playing before its handlers run (so
// a handler may play it again), a looping one goes on from its range start
// after them. Stops reach the handlers only from the tick's advance, at most
// one per video and tick, never from inside a call: a stop that a call
// reaches (the step of SetFrame) waits for the next tick, and a video
// without frames that is asked to play stops at the next tick, whatever its
// rate. So a handler that plays such a video again gets one stop a tick and
// never runs inside itself. Stop, Pause and the gotos fire no stop; a rate of
// 0 holds the frame and never reaches the end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/base.h"
#include "core/object/event.h"
#include "render/texture/texture.h"
#include "render/video/video_events.h"
#include "render/widget/widget_image.h"

namespace vt {

class TVClassCatalog;
class TVClassRegistry;
class TVScene;
class TVSoundObject;
class TVSoundServices;
class TVStateVariable;
class TVStream;
class TVVideoManager;

// The first 36 bytes of a video file.
struct TVBinkHeader {
    std::array<std::byte, 4> signature{};
    std::uint32_t fileSize = 0;
    std::uint32_t frameCountField = 0;  // a frame count that the engine does not use
    std::uint32_t largestFrameSize = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t fpsNumerator = 0;
    std::uint32_t fpsDenominator = 0;
};
inline constexpr std::uint64_t kBinkHeaderSize = 36;

// Frames per second of a rate; 0 when either part is 0.
double VideoRate(std::uint32_t numerator, std::uint32_t denominator);
// Seconds per frame; 0 for a rate of 0 (or one that is not a finite
// positive number): such a video holds its frame instead of advancing.
double FrameDurationOf(double fps);

struct TVVideoTiming {
    std::uint32_t frameCount = 0;
    std::uint32_t fpsNumerator = 0;
    std::uint32_t fpsDenominator = 0;
    double fps = 0;
    double frameDuration = 0;
    // 1-based frame numbers: ascending from a container header, as stored
    // from a timing file.
    std::vector<std::uint32_t> keyframes;
    // The header copy, when the timing came from a video file.
    std::optional<TVBinkHeader> header;
};

// The header, 4 bytes of video flags, a u32 audio track count N, N x 12 bytes
// of track tables, then one u32 offset per frame; an offset with bit 0 set
// marks its frame (index + 1) as a key frame. A file cut short throws
// TVStreamError.
TVVideoTiming ReadBinkTiming(TVStream& stream);
// Frame count, rate numerator, rate denominator, key frame count K and K
// key frame numbers, each a u32. A file cut short throws TVStreamError.
TVVideoTiming ReadAltTiming(TVStream& stream);

// What the videos are made with. Nothing is owned; both must outlive every
// video. Without textures no placeholder is made; without sound no video has
// a sound.
struct TVVideoContext {
    const TVTextureContext* textures = nullptr;
    TVSoundServices* sound = nullptr;
    // Where videos with an optimisation type other than 0 are listed; null:
    // the type is only stored.
    TVVideoManager* manager = nullptr;
};

// What the frame tick advances: the scene's videos and the animated
// textures, which advance the videos they hold.
class TVTickedVideo {
public:
    virtual void Advance(double seconds) = 0;

protected:
    ~TVTickedVideo() = default;
};

class TVVideo final : public TVVideoEvents, public TVWidgetImage, public TVTickedVideo {
public:
    static constexpr std::uint32_t kTypeId = 41;

    // The registry finds the video's files and reads the marker folder; it
    // is not owned and must outlive the load. Without one the video finds no
    // file.
    TVVideo(TVEventRegistry& events, const TVVideoContext& context, TVClassRegistry* registry);
    ~TVVideo() override;

    // The record: 4 bytes skipped, the name (scrambled string), 1 byte
    // skipped, the file name (plain string), the looping byte and two flag
    // bytes, 4 bytes skipped, the marker byte; when it is set, one object
    // (a type id and its record) whose u32 state variables are the frame
    // markers. Then the timing is read from the video file or its ".alt"
    // file (a damaged one is logged and leaves the timing empty), the
    // placeholder texture is made, the record's looping byte decides whether
    // the video loops and the range := 1 .. frame count. A record cut short
    // throws TVStreamError.
    void LoadFromStream(TVStream& stream) override;

    // Read the timing from a stream at the start of the file and take it,
    // with the range reset to 1 .. frame count. False (logged), changing
    // nothing, for a file cut short.
    bool ReadBinkHeader(TVStream& stream);
    bool ReadAltFile(TVStream& stream);
    // Takes the timing; range := 1 .. frame count; playback stops.
    void SetTiming(TVVideoTiming timing);

    const std::string& FileName() const { return m_fileName; }
    // The record's bytes (the looping byte is the record's, Looping() the
    // video's).
    std::uint8_t RecordLooping() const { return m_recordLooping; }
    std::uint8_t Flag1() const { return m_flag1; }
    std::uint8_t Flag2() const { return m_flag2; }
    std::uint8_t MarkerFlag() const { return m_markerFlag; }
    // The frame markers: u32 state variables, ascending by their frame (a
    // marker that dies leaves the list).
    const TVObjectList& FrameMarkers() const { return m_markers; }

    const std::optional<TVBinkHeader>& Header() const { return m_timing.header; }
    std::uint32_t FrameCount() const { return m_timing.frameCount; }
    double Fps() const { return m_timing.fps; }
    double FrameDuration() const { return m_timing.frameDuration; }
    const std::vector<std::uint32_t>& Keyframes() const { return m_timing.keyframes; }
    bool IsKeyframe(std::uint32_t frame) const;
    std::uint32_t RangeStart() const { return m_rangeStart; }
    std::uint32_t RangeEnd() const { return m_rangeEnd; }
    // The sound of the video's ".bik" name; nullptr when none.
    TVSoundObject* Sound() const { return m_sound; }
    TVImageTexture* Texture() const { return m_texture.Get(); }
    TVTexture* WidgetTexture() const override;

    // --- playback ---
    std::uint32_t CurrentFrame() const { return m_current; }
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    bool Looping() const { return m_looping; }
    void SetLooping(bool looping) { m_looping = looping; }
    // Frames outside 1 .. frame count are brought inside it. A start above
    // the end plays the range backwards.
    void SetRange(std::uint32_t start, std::uint32_t end);
    void SetRangeStart(std::uint32_t frame);
    void SetRangeEnd(std::uint32_t frame);
    // A new rate; 0 holds the frame.
    void SetFps(double fps);
    // From the range start, unless it plays already (then it goes on as it
    // is). A video without frames plays, and stops at the next tick.
    void Play();
    // The whole video, from frame 1.
    void PlayFull();
    // Goes on from where it is: a paused video toggles its pause back, one
    // that does not play plays on from its current frame (a video without
    // frames stops at the next tick); one that plays goes on.
    void Resume();
    // Ends playback where it is, and the sound with it; fires no stop.
    void Stop();
    // Toggles the paused flag, holds or releases the sound and fires the
    // pause event with the new flag.
    void Pause();
    // Moves to the frame (brought inside 1 .. frame count); the frame-change
    // event fires when the frame changes.
    void GotoFrame(std::uint32_t frame);
    // GotoFrame, then one step of playback in the range's direction. At the
    // end of the range a playing video reaches its stop there and then (one
    // that loops goes to its range start, another stops playing), but the
    // stop handlers wait for the next tick; a video that does not play stays.
    void SetFrame(std::uint32_t frame);
    // Advances playback by `seconds` of the frame clock: one frame per frame
    // duration, at most one pass over the range and 1000 frames per call (a
    // lying rate cannot make one call step billions of frames), and at most
    // one stop (see the top of this file). A call from inside one of the
    // video's own handlers does nothing.
    void Advance(double seconds) override;

    // Registers the video with the context's video manager while the type is
    // not 0; the type changes no timing.
    void SetOptimizationType(std::uint32_t type);
    std::uint32_t OptimizationType() const { return m_optimizationType; }
    // A word the scripts may set; nothing of the timing reads it.
    void SetMode(std::uint32_t mode) { m_mode = mode; }
    std::uint32_t Mode() const { return m_mode; }

    // --- events (TVVideoEvents) ---
    // FrameChanged: (video, new frame) on every change of the current frame.
    // Stopped: (video) each time playback steps on from the end of the range.
    // PauseChanged: (video, paused). The frame handlers fire with (video,
    // frame) when playback or GotoFrame reaches the frame.
    template <auto Method, typename T>
    void RemoveFrameHandler(std::uint32_t frame, T* object)
    {
        if (TVNotifyIntEvent* handlers = FoundFrameHandlers(frame))
            handlers->Remove<Method>(object);
    }

private:
    std::uint32_t ClampFrame(std::uint32_t frame) const;
    void FindSound();
    void CollectMarkers(TVBase& folder);
    void MakePlaceholder();
    void EnterFrame(std::uint32_t frame, bool playing);
    bool AtRangeEnd() const;
    std::uint32_t NextFrame() const;
    void ReachEnd();
    void AdvancePlayback(double seconds, const bool& alive);
    void OnSoundDestroyed();

    const TVVideoContext* m_context;
    TVClassRegistry* m_registry;
    std::string m_fileName;
    std::uint8_t m_recordLooping = 0;
    std::uint8_t m_flag1 = 0;
    std::uint8_t m_flag2 = 0;
    std::uint8_t m_markerFlag = 0;
    TVObjectList m_markers;
    TVVideoTiming m_timing;
    // The key frames ascending, for the lookups during playback.
    std::vector<std::uint32_t> m_sortedKeyframes;
    std::uint32_t m_rangeStart = 1;
    std::uint32_t m_rangeEnd = 0;
    std::uint32_t m_current = 1;
    double m_elapsed = 0;
    bool m_playing = false;
    bool m_paused = false;
    bool m_looping = false;
    // A video without frames was asked to play: it reaches its end at the
    // next tick.
    bool m_endDue = false;
    // A call reached the end: the stop handlers run at the next tick.
    bool m_stopToFire = false;
    bool m_advancing = false;
    // Counts the moves of playback (frames entered, plays, stops), so a loop
    // whose stop handler moved the video leaves it where the handler put it.
    std::uint64_t m_moves = 0;
    std::uint32_t m_optimizationType = 0;
    std::uint32_t m_mode = 0;
    TVSoundObject* m_sound = nullptr;
    TVTextureRef<TVImageTexture> m_texture;

    // Cleared when the video dies. A handler of its events may free it, so
    // its calls that fire events hold a copy and touch nothing of the video
    // once it is cleared.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The frame clock's step for every video and animated texture in the scene's
// global, shared and node lists (top-level objects), in list order; the
// textures advance their own videos.
void AdvanceVideos(TVScene& scene, double seconds);

// Offers the video (type 41) to the class registry. The context outlives
// every registry filled from the catalog.
void OfferVideoClass(TVClassCatalog& catalog, const TVVideoContext& context);

}  // namespace vt
