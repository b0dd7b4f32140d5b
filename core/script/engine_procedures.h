#pragma once
// The engine service procedures of the engine core: the flat layer through
// which script commands, command blocks and behaviours reach the camera, the
// rails, the interpolator objects, the game-state variables, the command
// blocks and the sounds. Every procedure that takes an object does nothing
// (or gives 0, or the neutral value named) when the object is nil, and an
// object of another class counts as nil. None throws. An index an object
// refuses (a rail's point or segment, a pack) is logged and changes nothing.
//
// Angles are in degrees.
//
// CoreCommandRows gives the rows of the script command table over them; the
// renderer's rows come from render/.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/object/base.h"
#include "core/script/command_table.h"

namespace vt {

class TVAnimClip;
class TVCameraController;
class TVCommandBlock;
class TVCommandBlockRunner;
class TVInterpolatorObject;
class TVRail;
class TVSoundObject;
class TVStateVariable;

// The "Incorrect type" warning of the variable getters, once per variable.
// A getter runs every frame from the scripts and behaviours that poll a
// variable, and the warning shows a modal box whose loop would run the frame
// tick again inside the tick: so each variable is reported once, and the
// boxes wait until ShowPending, which the program calls after the tick.
class TVScriptWarnings : public TVEventTarget {
public:
    explicit TVScriptWarnings(TVEventRegistry& events) : TVEventTarget(&events) {}
    ~TVScriptWarnings() { UnhookEvents(); }
    TVScriptWarnings(const TVScriptWarnings&) = delete;
    TVScriptWarnings& operator=(const TVScriptWarnings&) = delete;

    // The first report of a variable waits for ShowPending; later ones of
    // the same variable are dropped.
    void IncorrectType(TVBase& variable);
    // Shows the box "Incorrect type" captioned "Error" (and its warning line)
    // once for each report since the last call.
    void ShowPending();
    std::size_t PendingCount() const { return m_pending; }

private:
    void OnVariableDestroyed(std::uint32_t id);

    std::vector<std::pair<const TVBase*, std::uint32_t>> m_reported;
    std::uint32_t m_nextId = 0;
    std::size_t m_pending = 0;
};

// --- camera (the controller may be null: nothing, 0) ---
void CameraSetPitch(TVCameraController* cameras, float degrees);
void CameraSetYaw(TVCameraController* cameras, float degrees);
void CameraSetFOV(TVCameraController* cameras, float degrees);
float GetCameraPitch(const TVCameraController* cameras);
float GetCameraYaw(const TVCameraController* cameras);
float GetCameraPitchMin(const TVCameraController* cameras);
float GetCameraPitchMax(const TVCameraController* cameras);
float GetCameraYawMin(const TVCameraController* cameras);
float GetCameraYawMax(const TVCameraController* cameras);
void SetCameraPitchMin(TVCameraController* cameras, float degrees);
void SetCameraPitchMax(TVCameraController* cameras, float degrees);
void SetCameraYawMin(TVCameraController* cameras, float degrees);
void SetCameraYawMax(TVCameraController* cameras, float degrees);
// A shake of the view: decay flag, seconds, degrees, swings per second, the
// swing's direction and its random spread (radians).
void CameraVibrate(TVCameraController* cameras, bool decay, float duration, float amplitude, float frequency,
                   float direction, float spread);

// --- rails ---
// The bounds a drag may move the rail's value in, the upper one first.
void CursorRailSetRange(TVRail* rail, float upper, float lower);
void RailSetPosition(TVRail* rail, float t);
void RailGotoPoint(TVRail* rail, std::uint32_t index);
std::int32_t GetRailPointCount(const TVRail* rail);
// Segment i, every segment for i < 0.
void RailSetSegmentValue(TVRail* rail, std::int32_t index, float value);
void RailSetSegmentValue2(TVRail* rail, std::int32_t index, float value);

// --- interpolator objects ---
void InterpolatorPlay(TVInterpolatorObject* object);
void InterpolatorStop(TVInterpolatorObject* object);
void InterpolatorReset(TVInterpolatorObject* object);
void InterpolatorLoop(TVInterpolatorObject* object, bool loop);
// The current pack of a pack interpolator; nothing for another kind.
void InterpolatorMoreCurrentAnim(TVInterpolatorObject* object, std::int32_t index);
// The interpolator's speed.
void InterpolatorSetTimeWarp(TVInterpolatorObject* object, float speed);
// The kind's two own values (from and to, amplitude and frequency; packs
// keep theirs).
void InterpolatorSetRange(TVInterpolatorObject* object, float first, float second);

// --- animation clips (applying one to a root node is the renderer's) ---
void AnimClipSetLooping(TVAnimClip* clip, bool loop);
// Seconds: the length of the clip's pack; 0 for nil or without a pack.
float GetAnimClipLength(const TVAnimClip* clip);

// --- game-state variables: the value when the cell is of exactly that
// class; another class reports to `warnings` (may be null) and gives 0 ---
bool GetVariableBool(TVStateVariable* variable, TVScriptWarnings* warnings);
std::uint8_t GetVariableU8(TVStateVariable* variable, TVScriptWarnings* warnings);
std::int8_t GetVariableS8(TVStateVariable* variable, TVScriptWarnings* warnings);
std::uint32_t GetVariableU32(TVStateVariable* variable, TVScriptWarnings* warnings);
std::int32_t GetVariableS32(TVStateVariable* variable, TVScriptWarnings* warnings);
float GetVariableF32(TVStateVariable* variable, TVScriptWarnings* warnings);
std::string GetVariableString(TVStateVariable* variable, TVScriptWarnings* warnings);

// --- command blocks ---
void CommandBlockStart(TVCommandBlock* block);
// Runs the block when the bool variable is true.
void CommandBlockStartIfTrue(TVCommandBlock* block, TVStateVariable* flag, TVScriptWarnings* warnings);

// --- sounds ---
// Plays the sound while `soundsOn`; returns it.
TVSoundObject* SoundPlay(TVSoundObject* sound, bool soundsOn);
// Moves the sound's first voice to `decibels` over `seconds`.
void SoundSetVolumeWithTime(TVSoundObject* sound, float decibels, float seconds);

// --- any object ---
void EnableObject(TVBase* object, bool flag);
void EnableObjectPair(TVBase* first, TVBase* second, bool flag);
void GeometryEnable(TVBase* object, bool flag);

// What the core's rows work with; none is owned. Null parts make their
// commands do nothing.
struct TVCoreCommandDeps {
    TVCameraController* cameras = nullptr;
    TVCommandBlockRunner* blocks = nullptr;
    TVScriptWarnings* warnings = nullptr;
    // The settings' sound switch; empty: on.
    std::function<bool()> soundsOn;
};

// The rows of the commands over the engine core's procedures, with the
// procedures that do nothing; the block-control commands ("Label",
// "GotoLabel", "PauseBlock") come with the command-block runner.
std::vector<TVCommandRow> CoreCommandRows(const TVCoreCommandDeps& deps);

}  // namespace vt
