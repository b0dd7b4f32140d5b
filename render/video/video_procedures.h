#pragma once
// The engine service procedures of the video family and the panels, and the
// rows of the script command table over them. "Video" is a plain video or an
// animated texture: an operation goes to each of an animated texture's videos
// in order (and, for play, pause, resume and stop, through the texture, so
// that its own events follow), a question is answered by its first video.
// Every procedure does nothing, or gives the neutral value named, for nil and
// for an object of another class; none throws. Frames are held within the
// video (a frame from a variable too), and fractions go through the one
// fraction rule (core/math/frame_fraction.h).
//
// The Base* procedures are the object model's forwarders: they add nothing
// but the direction rule of the play-to procedures, which play backwards
// when the target lies before the current frame.

#include <cstdint>
#include <vector>

#include "core/object/base.h"
#include "core/object/event.h"
#include "core/script/command_table.h"

namespace vt {

class TVCommandBlockRunner;
class TVStateVariable;
class TVVideo;
class TVVideoSurface;

// --- questions, answered by a video or an animated texture's first video ---
// 0 for nil, another class or a texture without videos.
std::uint32_t GetVideoCurrentFrame(const TVBase* video);
// 1 for nil, another class or a texture without videos.
std::uint32_t GetVideoFrameCount(const TVBase* video);
std::uint32_t GetVideoRangeStart(const TVBase* video);
std::uint32_t GetVideoRangeEnd(const TVBase* video);
bool IsVideoPlaying(const TVBase* video);
// Frames per second to the nearest integer; 0 for nil or another class.
std::uint32_t GetVideoFPS(const TVBase* video);
// The frame at fraction t of the (first) video's play range; 0 for nil or a
// texture without videos.
std::uint32_t GetVideoFrameAtFraction(const TVBase* video, float t);

// --- playing ---
// From the range start, unless it plays already.
void VideoPlay(TVBase* video);
// Flag false: VideoPlay; true: goes on from where it is (a paused video is
// released, a stopped one plays on from its current frame).
void VideoPlayOrResume(TVBase* video, bool resume);
// Flag false: VideoPlay; true: the whole video from frame 1.
void VideoPlayRangeOrWhole(TVBase* video, bool whole);
void VideoPlayRange(TVBase* video, std::uint32_t start, std::uint32_t end);
// The range's start from the variable (its u32 value, else 1), then play.
void VideoPlayFromVariable(TVBase* video, TVStateVariable* start);
// Each bound from its variable (a nil variable leaves its bound), then play.
void VideoPlayBetweenVariables(TVBase* video, TVStateVariable* start, TVStateVariable* end);
void VideoPlayFromToVariable(TVBase* video, std::uint32_t start, TVStateVariable* end);
void VideoPlayFromVariableTo(TVBase* video, TVStateVariable* start, std::uint32_t end);
// From the current frame to the frame, backwards when it lies before it.
void VideoPlayToFrame(TVBase* video, std::uint32_t frame);
// The same to the frame at fraction t of the (first) video's play range.
void VideoPlayToFraction(TVBase* video, float t);
void VideoStop(TVBase* video);
// Toggles the pause.
void VideoPause(TVBase* video);

// --- moving ---
void VideoGotoFrame(TVBase* video, std::uint32_t frame);
// The frame the variable holds (its u32 value, else 1); nothing when either
// is nil.
void VideoGotoFrameOfVariable(TVBase* video, TVStateVariable* variable);
void VideoGotoRangeStart(TVBase* video);
void VideoGotoLastFrame(TVBase* video);
// Of a video of n frames: frame trunc((n - 2) t + 0.5) + 1.
void VideoGotoFraction(TVBase* video, float t);
// The frame at fraction t of the (first) video's play range, for every video.
void VideoGotoFractionOfRange(TVBase* video, float t);
// Goes to the frame and steps (TVVideo::SetFrame).
void VideoSetFrame(TVBase* video, std::uint32_t frame);

// --- settings ---
void VideoSetFPS(TVBase* video, float fps);
void VideoSetLooping(TVBase* video, bool looping);
void VideoSetOptimizationType(TVBase* video, std::uint32_t type);
void VideoSetRangeStart(TVBase* video, std::uint32_t frame);
void VideoSetRangeEnd(TVBase* video, std::uint32_t frame);
void VideoSetMode(TVBase* video, std::uint32_t mode);

// --- handlers, through the object base's slots: false for nil or an object
// that is no video ---
bool VideoWaitSignalStop(TVBase* video, const TVNotifyEvent::Binding& handler);
bool VideoCancelSignalStop(TVBase* video, const TVNotifyEvent::Binding& handler);
bool VideoWaitSignalFrameChange(TVBase* video, const TVNotifyIntEvent::Binding& handler);
bool VideoCancelSignalFrameChange(TVBase* video, const TVNotifyIntEvent::Binding& handler);

// --- the object model's forwarders ---
void BaseVideoPlay(TVBase* video, bool resume);
void BaseVideoStop(TVBase* video);
void BaseVideoPlayToFrame(TVBase* video, std::uint32_t frame);
void BaseVideoPlayToFraction(TVBase* video, float t);
void BaseVideoGotoFrame(TVBase* video, std::uint32_t frame);
void BaseVideoGotoFractionOfRange(TVBase* video, float t);
std::uint32_t BaseGetVideoFrameCount(const TVBase* video);
std::uint32_t BaseGetVideoCurrentFrame(const TVBase* video);
void BaseVideoSetLooping(TVBase* video, bool looping);
void BaseVideoSetRangeStart(TVBase* video, std::uint32_t frame);
void BaseVideoSetRangeEnd(TVBase* video, std::uint32_t frame);
void BaseVideoSetFPS(TVBase* video, float fps);

// --- panels; a nil panel does nothing ---
// The panel shows the video (nil: nothing new), then a video is rewound to
// its range start.
void PanelSetStateVideo(TVVideoSurface* panel, TVBase* video);
void PanelSetStateVideoAtFrame(TVVideoSurface* panel, TVBase* video, std::uint32_t frame);
// At the frame the variable holds (its u32 value, else 1); without a video
// or a variable, only the showing.
void PanelSetStateVideoFromVariable(TVVideoSurface* panel, TVBase* video, TVStateVariable* variable);
void PanelEnable(TVVideoSurface* panel, bool enabled);
void PanelSetMode(TVVideoSurface* panel, float mode);
void PanelSetOrientation(TVVideoSurface* panel, float x, float y, float z);
// What the panel shows; nil for nil.
TVBase* GetPanelVideo(const TVVideoSurface* panel);

// The rows of the commands over these procedures, with the fraction
// procedures FractionToFrame and FrameAtFraction; the rows over videos and
// panels are 3-D only. VideoWaitSignalStop(video) and
// VideoWaitSignalFrameChange(video) pause the executing block until the
// video's stop or its next frame change (`blocks` may be null: they do
// nothing).
std::vector<TVCommandRow> VideoCommandRows(TVCommandBlockRunner* blocks);

}  // namespace vt
