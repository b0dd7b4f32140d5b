/*
 * Carries out the script commands on videos, animated textures and video panels. The play, move,
 * setting and question procedures take any object and find out by dynamic_cast what it is; one
 * that is neither video nor texture, null included, is left alone or gets a fixed answer.
 * Questions about a texture go to its first video, moves and settings go to all its videos, and
 * play, resume, pause and stop go to the texture itself. Variants that play a range set it first,
 * because playback begins at the range start. VideoCommandRows wraps the procedures in named rows.
 */
#include "render/video/video_procedures.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/math/frame_fraction.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "core/script/command_block.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"

namespace vt {

namespace {

// dynamic_cast gives null for a null object as well as for a wrong type, so one test covers both.
TVVideo* AsVideo(TVBase* object) { return dynamic_cast<TVVideo*>(object); }
TVAnimatedTexture* AsTexture(TVBase* object) { return dynamic_cast<TVAnimatedTexture*>(object); }

// The video that answers for the object: the video itself, or a texture's
// first video.
const TVVideo* Answering(const TVBase* object)
{
    // Callers must test the result even when the object is a texture, which may have no first
    // video to answer.
    if (const auto* video = dynamic_cast<const TVVideo*>(object))
        return video;
    if (const auto* texture = dynamic_cast<const TVAnimatedTexture*>(object))
        return texture->FirstVideo();
    return nullptr;
}

// The video, or every video of a texture, in order. By index: a video's
// handlers may change the texture's list.
template <typename Operation>
void ForEachVideo(TVBase* object, Operation&& operation)
{
    if (TVVideo* video = AsVideo(object)) {
        // Nothing here touches the video after this call: a handler that the operation fires may
        // have freed it.
        operation(*video);
        return;
    }
    // VideoCount is asked again on every turn, so a list that shrinks meanwhile ends the loop
    // instead of being indexed past its end.
    if (TVAnimatedTexture* texture = AsTexture(object))
        for (std::size_t i = 0; i < texture->VideoCount(); ++i)
            operation(*texture->Video(i));
}

// The frame a variable holds: its value when its cell is a u32 cell, else 1.
std::uint32_t FrameOfVariable(const TVStateVariable& variable)
{
    // A variable without a cell, or with a cell of another kind, gives frame 1. A u32 cell that
    // holds 0 gives 0, which the range setters and gotos then bring up to 1 in a video that has
    // frames.
    const TVValue* cell = variable.Value();
    return cell != nullptr && cell->Kind() == TVValueKind::U32 ? cell->GetU32() : 1;
}

void PlayFromCurrentTo(TVBase* object, std::uint32_t target)
{
    // Each video's range begins at its own current frame, so a stopped video starts without a
    // jump. At frame 40 of 100, a target of 10 gives the range 40 .. 10, played backwards, and a
    // target of 500 gives 40 .. 100. The range stays set afterwards, so a later plain play starts
    // from 40 too.
    ForEachVideo(object, [target](TVVideo& video) { video.SetRange(video.CurrentFrame(), target); });
    VideoPlay(object);
}

}  // namespace

// --- questions ---------------------------------------------------------------------------

std::uint32_t GetVideoCurrentFrame(const TVBase* video)
{
    // Frames count from 1, so the 0 says that no video answers.
    const TVVideo* answering = Answering(video);
    return answering != nullptr ? answering->CurrentFrame() : 0;
}

std::uint32_t GetVideoFrameCount(const TVBase* video)
{
    // Here the answer without a video is 1, not 0; a real video without frames gives 0.
    const TVVideo* answering = Answering(video);
    return answering != nullptr ? answering->FrameCount() : 1;
}

std::uint32_t GetVideoRangeStart(const TVBase* video)
{
    // The start is the larger number when the range runs backwards: 80 for the range 80 .. 20.
    const TVVideo* answering = Answering(video);
    return answering != nullptr ? answering->RangeStart() : 0;
}

std::uint32_t GetVideoRangeEnd(const TVBase* video)
{
    // A video that has not taken any timing yet also has the range end 0, so 0 does not prove that
    // the object is no video.
    const TVVideo* answering = Answering(video);
    return answering != nullptr ? answering->RangeEnd() : 0;
}

bool IsVideoPlaying(const TVBase* video)
{
    // The paused flag is a separate one and is not looked at here.
    const TVVideo* answering = Answering(video);
    return answering != nullptr && answering->IsPlaying();
}

std::uint32_t GetVideoFPS(const TVBase* video)
{
    const TVVideo* answering = Answering(video);
    // Written as !(fps > 0) so that NaN, which fails every comparison, gives 0 like zero and
    // negative rates; infinity needs the second test. lround has no usable result for either.
    // Normal rates are rounded: 29.97 gives 30, and 0.4 gives 0, the same answer as a video that
    // holds its frame.
    if (answering == nullptr || !(answering->Fps() > 0) || !std::isfinite(answering->Fps()))
        return 0;
    // A rate beyond the result's range gives its largest value.
    return answering->Fps() >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(std::lround(answering->Fps()));
}

std::uint32_t GetVideoFrameAtFraction(const TVBase* video, float t)
{
    // The fraction is taken over the play range of the answering video, not over its whole length.
    const TVVideo* answering = Answering(video);
    return answering != nullptr ? FrameAtRangeFraction(answering->RangeStart(), answering->RangeEnd(), t) : 0;
}

// --- playing -----------------------------------------------------------------------------

void VideoPlay(TVBase* video)
{
    // A texture gets one call of its own, not one call for each of its videos. A video that plays
    // already goes on and is not sent back to its range start.
    if (TVVideo* plain = AsVideo(video))
        plain->Play();
    else if (TVAnimatedTexture* texture = AsTexture(video))
        texture->Play();
}

void VideoPlayOrResume(TVBase* video, bool resume)
{
    // Without resume a stopped video starts over at its range start; with it, the video goes on
    // from its current frame, and a paused one is released.
    if (!resume) {
        VideoPlay(video);
        return;
    }
    if (TVVideo* plain = AsVideo(video))
        plain->Resume();
    else if (TVAnimatedTexture* texture = AsTexture(video))
        texture->Resume();
}

void VideoPlayRangeOrWhole(TVBase* video, bool whole)
{
    // Not whole means the range as it is set now; whole starts at frame 1 and ignores that range.
    if (!whole) {
        VideoPlay(video);
        return;
    }
    if (TVVideo* plain = AsVideo(video))
        plain->PlayFull();
    else if (TVAnimatedTexture* texture = AsTexture(video))
        texture->PlayFull();
}

void VideoPlayRange(TVBase* video, std::uint32_t start, std::uint32_t end)
{
    // The range must be set before the play call: the other way round, a stopped video would begin
    // at its old range start. A start of 80 with an end of 20 plays backwards.
    ForEachVideo(video, [start, end](TVVideo& v) { v.SetRange(start, end); });
    VideoPlay(video);
}

void VideoPlayFromVariable(TVBase* video, TVStateVariable* start)
{
    // A null variable keeps the old range start. The end is not touched: with the range 1 .. 100,
    // a variable of 30 plays 30 .. 100, and in a video of 200 frames a variable of 120 plays
    // backwards from 120 to 100.
    if (start != nullptr)
        VideoSetRangeStart(video, FrameOfVariable(*start));
    VideoPlay(video);
}

void VideoPlayBetweenVariables(TVBase* video, TVStateVariable* start, TVStateVariable* end)
{
    // The two ends are independent: a null variable leaves its end of the range as it was, and
    // with both null this is a plain play.
    if (start != nullptr)
        VideoSetRangeStart(video, FrameOfVariable(*start));
    if (end != nullptr)
        VideoSetRangeEnd(video, FrameOfVariable(*end));
    VideoPlay(video);
}

void VideoPlayFromToVariable(TVBase* video, std::uint32_t start, TVStateVariable* end)
{
    // The start is a number and is set in every case; only the end can be missing and then keeps
    // its old value.
    VideoSetRangeStart(video, start);
    if (end != nullptr)
        VideoSetRangeEnd(video, FrameOfVariable(*end));
    VideoPlay(video);
}

void VideoPlayFromVariableTo(TVBase* video, TVStateVariable* start, std::uint32_t end)
{
    // The mirror case: a null start keeps the old one, while the end is set in every case.
    if (start != nullptr)
        VideoSetRangeStart(video, FrameOfVariable(*start));
    VideoSetRangeEnd(video, end);
    VideoPlay(video);
}

void VideoPlayToFrame(TVBase* video, std::uint32_t frame)
{
    PlayFromCurrentTo(video, frame);
}

void VideoPlayToFraction(TVBase* video, float t)
{
    // Both tests are needed: a texture without an answering video passes, gets the target 0 that
    // no video uses, and still receives its play call.
    if (Answering(video) == nullptr && AsTexture(video) == nullptr)
        return;
    // The target is worked out before the ranges change, and from the first video alone, though
    // every video of a texture plays to it. The call replaces the range, so a second call with the
    // same t measures over the new range, not the first one.
    PlayFromCurrentTo(video, GetVideoFrameAtFraction(video, t));
}

void VideoStop(TVBase* video)
{
    // On a video this call fires no stop event itself, so it does not wake a handler that waits
    // for the stop.
    if (TVVideo* plain = AsVideo(video))
        plain->Stop();
    else if (TVAnimatedTexture* texture = AsTexture(video))
        texture->Stop();
}

void VideoPause(TVBase* video)
{
    // Pausing is a toggle: a second call lets the video go on.
    if (TVVideo* plain = AsVideo(video))
        plain->Pause();
    else if (TVAnimatedTexture* texture = AsTexture(video))
        texture->Pause();
}

// --- moving ------------------------------------------------------------------------------

void VideoGotoFrame(TVBase* video, std::uint32_t frame)
{
    // Each video brings the frame inside its own length: 60 takes a video of 100 frames to 60 and
    // one of 40 frames to 40. Frame-change handlers can run inside this call.
    ForEachVideo(video, [frame](TVVideo& v) { v.GotoFrame(frame); });
}

void VideoGotoFrameOfVariable(TVBase* video, TVStateVariable* variable)
{
    // A null variable moves nothing, whereas a variable without a u32 cell goes to frame 1.
    if (variable != nullptr)
        VideoGotoFrame(video, FrameOfVariable(*variable));
}

void VideoGotoRangeStart(TVBase* video)
{
    // Every video goes to its own range start, which is its highest range frame when the range
    // runs backwards.
    ForEachVideo(video, [](TVVideo& v) { v.GotoFrame(v.RangeStart()); });
}

void VideoGotoLastFrame(TVBase* video)
{
    // This is the end of the whole video, so it may lie outside the play range.
    ForEachVideo(video, [](TVVideo& v) { v.GotoFrame(v.FrameCount()); });
}

void VideoGotoFraction(TVBase* video, float t)
{
    // The frame is worked out for each video from its own full length, so videos of different
    // lengths land on different frames.
    ForEachVideo(video, [t](TVVideo& v) { v.GotoFrame(FrameOfVideoFraction(v.FrameCount(), t)); });
}

void VideoGotoFractionOfRange(TVBase* video, float t)
{
    // Unlike VideoGotoFraction, one frame is worked out from the first video's range and sent to
    // every video, each of which clamps it to its own length.
    const TVVideo* answering = Answering(video);
    if (answering == nullptr)
        return;
    VideoGotoFrame(video, FrameAtRangeFraction(answering->RangeStart(), answering->RangeEnd(), t));
}

void VideoSetFrame(TVBase* video, std::uint32_t frame)
{
    // Differs from VideoGotoFrame by one more step of playback: with the range 1 .. 100, a playing
    // video set to 10 ends on 11. If that step reaches the range end, the stop handlers run at the
    // next tick.
    ForEachVideo(video, [frame](TVVideo& v) { v.SetFrame(frame); });
}

// --- settings ----------------------------------------------------------------------------

void VideoSetFPS(TVBase* video, float fps)
{
    // A rate of 0 holds the frame without stopping the video, so no stop event follows while it
    // lasts.
    ForEachVideo(video, [fps](TVVideo& v) { v.SetFps(fps); });
}

void VideoSetLooping(TVBase* video, bool looping)
{
    // The flag matters when playback next steps on from the range end; changing it neither starts
    // nor stops a video.
    ForEachVideo(video, [looping](TVVideo& v) { v.SetLooping(looping); });
}

void VideoSetOptimizationType(TVBase* video, std::uint32_t type)
{
    // A type other than 0 lists the video with the manager, if its context has one, and 0 takes it
    // off the list again.
    ForEachVideo(video, [type](TVVideo& v) { v.SetOptimizationType(type); });
}

void VideoSetRangeStart(TVBase* video, std::uint32_t frame)
{
    // Only the start changes, and playback is not started. A start beyond the end turns the
    // direction: the range 1 .. 50 with a start of 80 becomes 80 .. 50.
    ForEachVideo(video, [frame](TVVideo& v) { v.SetRangeStart(frame); });
}

void VideoSetRangeEnd(TVBase* video, std::uint32_t frame)
{
    ForEachVideo(video, [frame](TVVideo& v) { v.SetRangeEnd(frame); });
}

void VideoSetMode(TVBase* video, std::uint32_t mode)
{
    ForEachVideo(video, [mode](TVVideo& v) { v.SetMode(mode); });
}

// --- handlers ----------------------------------------------------------------------------

bool VideoWaitSignalStop(TVBase* video, const TVNotifyEvent::Binding& handler)
{
    // The object's virtual slot does the work, so no cast is needed. The command row of the same
    // name does not come through here: it makes a command block wait.
    return video != nullptr && video->SubscribeVideoStop(handler);
}

bool VideoCancelSignalStop(TVBase* video, const TVNotifyEvent::Binding& handler)
{
    // For a video, true does not mean that the handler had been subscribed.
    return video != nullptr && video->UnsubscribeVideoStop(handler);
}

bool VideoWaitSignalFrameChange(TVBase* video, const TVNotifyIntEvent::Binding& handler)
{
    // The handler runs on every change of the current frame, gotos included, not only during
    // playback.
    return video != nullptr && video->SubscribeVideoFrameChange(handler);
}

bool VideoCancelSignalFrameChange(TVBase* video, const TVNotifyIntEvent::Binding& handler)
{
    return video != nullptr && video->UnsubscribeVideoFrameChange(handler);
}

// --- the forwarders ----------------------------------------------------------------------

void BaseVideoPlay(TVBase* video, bool resume) { VideoPlayOrResume(video, resume); }
void BaseVideoStop(TVBase* video) { VideoStop(video); }
void BaseVideoPlayToFrame(TVBase* video, std::uint32_t frame) { VideoPlayToFrame(video, frame); }
void BaseVideoPlayToFraction(TVBase* video, float t) { VideoPlayToFraction(video, t); }
void BaseVideoGotoFrame(TVBase* video, std::uint32_t frame) { VideoGotoFrame(video, frame); }
void BaseVideoGotoFractionOfRange(TVBase* video, float t) { VideoGotoFractionOfRange(video, t); }
std::uint32_t BaseGetVideoFrameCount(const TVBase* video) { return GetVideoFrameCount(video); }
std::uint32_t BaseGetVideoCurrentFrame(const TVBase* video) { return GetVideoCurrentFrame(video); }
void BaseVideoSetLooping(TVBase* video, bool looping) { VideoSetLooping(video, looping); }
void BaseVideoSetRangeStart(TVBase* video, std::uint32_t frame) { VideoSetRangeStart(video, frame); }
void BaseVideoSetRangeEnd(TVBase* video, std::uint32_t frame) { VideoSetRangeEnd(video, frame); }
void BaseVideoSetFPS(TVBase* video, float fps) { VideoSetFPS(video, fps); }

// --- panels ------------------------------------------------------------------------------

void PanelSetStateVideo(TVVideoSurface* panel, TVBase* video)
{
    // Without a panel the video is left alone too, so its frame does not move.
    if (panel == nullptr)
        return;
    // A null video is still handed to the panel as its source; the goto after it then does
    // nothing.
    panel->SetSource(video);
    VideoGotoRangeStart(video);
}

void PanelSetStateVideoAtFrame(TVVideoSurface* panel, TVBase* video, std::uint32_t frame)
{
    // As above, the test comes first so that a missing panel does not move the video.
    if (panel == nullptr)
        return;
    panel->SetSource(video);
    BaseVideoGotoFrame(video, frame);
}

void PanelSetStateVideoFromVariable(TVVideoSurface* panel, TVBase* video, TVStateVariable* variable)
{
    if (panel == nullptr)
        return;
    panel->SetSource(video);
    // With a null variable the panel takes the new source, but the video stays at the frame it
    // has.
    VideoGotoFrameOfVariable(video, variable);
}

void PanelEnable(TVVideoSurface* panel, bool enabled)
{
    if (panel != nullptr)
        panel->SetEnabled(enabled);
}

void PanelSetMode(TVVideoSurface* panel, float mode)
{
    if (panel != nullptr)
        panel->SetMode(mode);
}

void PanelSetOrientation(TVVideoSurface* panel, float x, float y, float z)
{
    if (panel != nullptr)
        panel->SetOrientation(x, y, z);
}

TVBase* GetPanelVideo(const TVVideoSurface* panel)
{
    return panel != nullptr ? panel->CurrentSource() : nullptr;
}

// --- the rows ------------------------------------------------------------------------------

std::vector<TVCommandRow> VideoCommandRows(TVCommandBlockRunner* blocks)
{
    std::vector<TVCommandRow> rows;
    // Videos and animated textures exist only with a 3-D device; the rows
    // take any object, so they say so themselves.
    auto video = [&rows](std::string name, auto procedure) {
        // The flag is set on the row just added, so the push must come first. The lambda holds
        // rows by reference and may be used only inside this function.
        rows.push_back(MakeCommand(std::move(name), procedure));
        rows.back().threeDOnly = true;
    };
    // Rows added this way keep the flag's default; they are for commands that need no video
    // object.
    auto plain = [&rows](std::string name, auto procedure) { rows.push_back(MakeCommand(std::move(name), procedure)); };

    video("GetVideoCurrentFrame", [](TVBase* v) { return GetVideoCurrentFrame(v); });
    video("GetVideoFrameCount", [](TVBase* v) { return GetVideoFrameCount(v); });
    video("GetVideoRangeStart", [](TVBase* v) { return GetVideoRangeStart(v); });
    video("GetVideoRangeEnd", [](TVBase* v) { return GetVideoRangeEnd(v); });
    video("IsVideoPlaying", [](TVBase* v) { return IsVideoPlaying(v); });
    video("GetVideoFPS", [](TVBase* v) { return GetVideoFPS(v); });
    video("GetVideoFrameAtFraction", [](TVBase* v, float t) { return GetVideoFrameAtFraction(v, t); });

    video("VideoPlay", [](TVBase* v) { VideoPlay(v); });
    video("VideoPlayOrResume", [](TVBase* v, bool resume) { VideoPlayOrResume(v, resume); });
    video("VideoPlayRangeOrWhole", [](TVBase* v, bool whole) { VideoPlayRangeOrWhole(v, whole); });
    video("VideoPlayRange", [](TVBase* v, std::uint32_t a, std::uint32_t b) { VideoPlayRange(v, a, b); });
    video("VideoPlayFromVariable", [](TVBase* v, TVStateVariable* s) { VideoPlayFromVariable(v, s); });
    video("VideoPlayBetweenVariables",
          [](TVBase* v, TVStateVariable* s, TVStateVariable* e) { VideoPlayBetweenVariables(v, s, e); });
    video("VideoPlayFromToVariable",
          [](TVBase* v, std::uint32_t s, TVStateVariable* e) { VideoPlayFromToVariable(v, s, e); });
    video("VideoPlayFromVariableTo",
          [](TVBase* v, TVStateVariable* s, std::uint32_t e) { VideoPlayFromVariableTo(v, s, e); });
    video("VideoPlayToFrame", [](TVBase* v, std::uint32_t f) { VideoPlayToFrame(v, f); });
    video("VideoPlayToFraction", [](TVBase* v, float t) { VideoPlayToFraction(v, t); });
    video("VideoStop", [](TVBase* v) { VideoStop(v); });
    video("VideoPause", [](TVBase* v) { VideoPause(v); });

    video("VideoGotoFrame", [](TVBase* v, std::uint32_t f) { VideoGotoFrame(v, f); });
    video("VideoGotoFrameOfVariable", [](TVBase* v, TVStateVariable* s) { VideoGotoFrameOfVariable(v, s); });
    video("VideoGotoRangeStart", [](TVBase* v) { VideoGotoRangeStart(v); });
    video("VideoGotoLastFrame", [](TVBase* v) { VideoGotoLastFrame(v); });
    video("VideoGotoFraction", [](TVBase* v, float t) { VideoGotoFraction(v, t); });
    video("VideoGotoFractionOfRange", [](TVBase* v, float t) { VideoGotoFractionOfRange(v, t); });
    video("VideoSetFrame", [](TVBase* v, std::uint32_t f) { VideoSetFrame(v, f); });

    video("VideoSetFPS", [](TVBase* v, float fps) { VideoSetFPS(v, fps); });
    video("VideoSetLooping", [](TVBase* v, bool looping) { VideoSetLooping(v, looping); });
    video("VideoSetOptimizationType", [](TVBase* v, std::uint32_t type) { VideoSetOptimizationType(v, type); });
    video("VideoSetRangeStart", [](TVBase* v, std::uint32_t f) { VideoSetRangeStart(v, f); });
    video("VideoSetRangeEnd", [](TVBase* v, std::uint32_t f) { VideoSetRangeEnd(v, f); });
    video("VideoSetMode", [](TVBase* v, std::uint32_t mode) { VideoSetMode(v, mode); });

    // The block waits: it pauses and its resume handler goes on the video's
    // event; on anything that is no video it goes on at once.
    video("VideoWaitSignalStop", [blocks](TVBase* v) {
        // The runner is kept in the row as a bare pointer and must live as long as the row can
        // run. Without a runner or an object the command does nothing and the script does not
        // wait.
        if (blocks != nullptr && v != nullptr)
            blocks->WaitForVideoStop(*v);
    });
    video("VideoWaitSignalFrameChange", [blocks](TVBase* v) {
        if (blocks != nullptr && v != nullptr)
            blocks->WaitForVideoFrameChange(*v);
    });

    // This one takes a resume flag because it forwards to VideoPlayOrResume, not to VideoPlay;
    // false gives the plain play.
    video("BaseVideoPlay", [](TVBase* v, bool resume) { BaseVideoPlay(v, resume); });
    video("BaseVideoStop", [](TVBase* v) { BaseVideoStop(v); });
    video("BaseVideoPlayToFrame", [](TVBase* v, std::uint32_t f) { BaseVideoPlayToFrame(v, f); });
    video("BaseVideoPlayToFraction", [](TVBase* v, float t) { BaseVideoPlayToFraction(v, t); });
    video("BaseVideoGotoFrame", [](TVBase* v, std::uint32_t f) { BaseVideoGotoFrame(v, f); });
    video("BaseVideoGotoFractionOfRange", [](TVBase* v, float t) { BaseVideoGotoFractionOfRange(v, t); });
    video("BaseGetVideoFrameCount", [](TVBase* v) { return BaseGetVideoFrameCount(v); });
    video("BaseGetVideoCurrentFrame", [](TVBase* v) { return BaseGetVideoCurrentFrame(v); });
    video("BaseVideoSetLooping", [](TVBase* v, bool looping) { BaseVideoSetLooping(v, looping); });
    video("BaseVideoSetRangeStart", [](TVBase* v, std::uint32_t f) { BaseVideoSetRangeStart(v, f); });
    video("BaseVideoSetRangeEnd", [](TVBase* v, std::uint32_t f) { BaseVideoSetRangeEnd(v, f); });
    video("BaseVideoSetFPS", [](TVBase* v, float fps) { BaseVideoSetFPS(v, fps); });

    video("PanelSetStateVideo", [](TVVideoSurface* p, TVBase* v) { PanelSetStateVideo(p, v); });
    video("PanelSetStateVideoAtFrame",
          [](TVVideoSurface* p, TVBase* v, std::uint32_t f) { PanelSetStateVideoAtFrame(p, v, f); });
    video("PanelSetStateVideoFromVariable", [](TVVideoSurface* p, TVBase* v, TVStateVariable* s) {
        PanelSetStateVideoFromVariable(p, v, s);
    });
    video("PanelEnable", [](TVVideoSurface* p, bool enabled) { PanelEnable(p, enabled); });
    video("PanelSetMode", [](TVVideoSurface* p, float mode) { PanelSetMode(p, mode); });
    video("PanelSetOrientation", [](TVVideoSurface* p, float x, float y, float z) { PanelSetOrientation(p, x, y, z); });
    video("GetPanelVideo", [](TVVideoSurface* p) { return GetPanelVideo(p); });

    // These two work on their numbers alone, so they are added without the 3-D mark.
    plain("FractionToFrame", [](std::uint32_t first, std::uint32_t last, float t) { return FractionToFrame(first, last, t); });
    plain("FrameAtFraction", [](std::uint32_t start, std::uint32_t end, float t) { return FrameAtFraction(start, end, t); });
    return rows;
}

}  // namespace vt
