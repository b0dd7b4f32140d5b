/*
 * Connects script commands to the camera, rails, interpolators, variables, command blocks, sounds
 * and clips. CoreCommandRows wraps the free functions in lambdas and returns them as named rows,
 * so a call goes from row to function to engine object. Shared services are supplied by the
 * lambdas from captured pointers and must outlive the rows. The variable getters go through
 * CellOf, which demands the exact kind and hands a mismatch to TVScriptWarnings. That class only
 * queues the report; ShowPending brings up the boxes later.
 */
#include "core/script/engine_procedures.h"

#include <algorithm>
#include <cmath>

#include "core/animation/interpolator_object.h"
#include "core/animation/interpolator_pack.h"
#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/log.h"
#include "core/object/state_variable.h"
#include "core/script/command_block.h"
#include "core/services/sound_services.h"

namespace vt {

namespace {

// False for NaN and for both infinities. The setters that ask it drop the whole call, so the
// object keeps the value it had.
bool Finite(float value) { return std::isfinite(value); }

// The index is 64 bits wide so that unsigned point numbers and signed segment numbers both print
// unchanged: point 4294967295 does not show up as -1. The object comes by reference, so callers
// check for null first.
void Refused(std::string_view procedure, const TVBase& object, std::string_view what, std::int64_t index)
{
    TVLog::WarningLine(std::string(procedure) + ": " + std::string(what) + " " + std::to_string(index) +
                       " is not one of " + object.Name() + "'s");
}

// The cell when it is of exactly that kind; otherwise the report and nothing.
const TVValue* CellOf(TVStateVariable* variable, TVValueKind kind, TVScriptWarnings* warnings)
{
    if (variable == nullptr)
        return nullptr;
    const TVValue* cell = variable->Value();
    // No conversion between kinds takes place. A U32 cell holding 5, read through GetVariableU8,
    // gives 0 and a report, although 5 would fit. A variable without a cell takes the same path.
    if (cell != nullptr && cell->Kind() == kind)
        return cell;
    if (warnings != nullptr)
        warnings->IncorrectType(*variable);
    return nullptr;
}

}  // namespace

// --- the warnings ---

void TVScriptWarnings::IncorrectType(TVBase& variable)
{
    const auto seen = std::find_if(m_reported.begin(), m_reported.end(),
                                   [&](const auto& entry) { return entry.first == &variable; });
    if (seen != m_reported.end())
        return;
    // The destroy callback carries this id instead of the address, so it removes exactly the entry
    // made here.
    const std::uint32_t id = ++m_nextId;
    m_reported.emplace_back(&variable, id);
    // A later variable at the same address is another variable.
    variable.SubscribeDestroy<&TVScriptWarnings::OnVariableDestroyed>(this, id);
    // Counted apart from m_reported: an entry stays after its box was shown, which keeps the same
    // variable from being reported again.
    ++m_pending;
}

void TVScriptWarnings::OnVariableDestroyed(std::uint32_t id)
{
    // m_pending is left as it is, so a variable that dies between its report and ShowPending still
    // gets its box.
    std::erase_if(m_reported, [id](const auto& entry) { return entry.second == id; });
}

void TVScriptWarnings::ShowPending()
{
    // Taken first: a box's loop may run a tick that reports again.
    const std::size_t pending = std::exchange(m_pending, 0);
    // Runs to the local count. With two pending and one new report during the first box, this call
    // shows two boxes and leaves 1 in m_pending for the next; clearing the member after the loop
    // would lose that report.
    for (std::size_t i = 0; i < pending; ++i)
        TVLog::Warning("Incorrect type", "Error");
}

// --- camera ---

void CameraSetPitch(TVCameraController* cameras, float degrees)
{
    // NaN compares false with every limit, so a range check further on might let it through; it is
    // stopped before it reaches the controller.
    if (cameras != nullptr && Finite(degrees))
        cameras->SetPitch(degrees);
}

void CameraSetYaw(TVCameraController* cameras, float degrees)
{
    if (cameras != nullptr && Finite(degrees))
        cameras->SetYaw(degrees);
}

void CameraSetFOV(TVCameraController* cameras, float degrees)
{
    if (cameras != nullptr && Finite(degrees))
        cameras->SetFieldOfView(degrees);
}

float GetCameraPitch(const TVCameraController* cameras) { return cameras != nullptr ? cameras->Pitch() : 0.0f; }
float GetCameraYaw(const TVCameraController* cameras) { return cameras != nullptr ? cameras->Yaw() : 0.0f; }
// Without a controller the minimum and maximum both read 0, so a script that divides by the width
// of the range has to expect 0.
float GetCameraPitchMin(const TVCameraController* cameras) { return cameras != nullptr ? cameras->PitchMin() : 0.0f; }
float GetCameraPitchMax(const TVCameraController* cameras) { return cameras != nullptr ? cameras->PitchMax() : 0.0f; }
float GetCameraYawMin(const TVCameraController* cameras) { return cameras != nullptr ? cameras->YawMin() : 0.0f; }
float GetCameraYawMax(const TVCameraController* cameras) { return cameras != nullptr ? cameras->YawMax() : 0.0f; }

void SetCameraPitchMin(TVCameraController* cameras, float degrees)
{
    if (cameras != nullptr && Finite(degrees))
        cameras->SetPitchMin(degrees);
}

void SetCameraPitchMax(TVCameraController* cameras, float degrees)
{
    if (cameras != nullptr && Finite(degrees))
        cameras->SetPitchMax(degrees);
}

void SetCameraYawMin(TVCameraController* cameras, float degrees)
{
    if (cameras != nullptr && Finite(degrees))
        cameras->SetYawMin(degrees);
}

void SetCameraYawMax(TVCameraController* cameras, float degrees)
{
    if (cameras != nullptr && Finite(degrees))
        cameras->SetYawMax(degrees);
}

void CameraVibrate(TVCameraController* cameras, bool decay, float duration, float amplitude, float frequency,
                   float direction, float spread)
{
    if (cameras == nullptr || !Finite(amplitude))
        return;
    // Filled by field name, because five neighbouring floats in an argument list could be swapped
    // without a compile error.
    TVCameraShake shake;
    shake.decay = decay;
    shake.duration = duration;
    shake.amplitude = amplitude;
    shake.frequency = frequency;
    shake.direction = direction;
    shake.spread = spread;
    cameras->AddCameraMove(shake);
}

// --- rails ---

void CursorRailSetRange(TVRail* rail, float upper, float lower)
{
    if (rail != nullptr)
        rail->SetCursorRange(upper, lower);
}

void RailSetPosition(TVRail* rail, float t)
{
    if (rail != nullptr && Finite(t))
        rail->SetPosition(t);
}

void RailGotoPoint(TVRail* rail, std::uint32_t index)
{
    // The rail itself judges the index, and its false answer becomes the log line. The null test
    // stands first because both GotoPoint and Refused need the object.
    if (rail != nullptr && !rail->GotoPoint(index))
        Refused("RailGotoPoint", *rail, "point", index);
}

std::int32_t GetRailPointCount(const TVRail* rail)
{
    // Capped before the cast: a count of 2147483648 would otherwise turn negative, while here it
    // reads 2147483647.
    return rail != nullptr ? static_cast<std::int32_t>(std::min<std::size_t>(rail->PointCount(), INT32_MAX)) : 0;
}

void RailSetSegmentValue(TVRail* rail, std::int32_t index, float value)
{
    if (rail == nullptr)
        return;
    // The sign is tested before the cast because -1 as size_t is a huge number and would be
    // refused, though a negative index means all segments. With 4 segments, 3 is set, 4 is logged
    // and -1 goes on to the rail.
    if (index >= 0 && static_cast<std::size_t>(index) >= rail->SegmentCount())
        Refused("RailSetSegmentValue", *rail, "segment", index);
    else
        rail->SetSegmentValue(index, value);
}

void RailSetSegmentValue2(TVRail* rail, std::int32_t index, float value)
{
    if (rail == nullptr)
        return;
    // Same index rule as in RailSetSegmentValue; only the setter differs, so a change to the rule
    // belongs in both.
    if (index >= 0 && static_cast<std::size_t>(index) >= rail->SegmentCount())
        Refused("RailSetSegmentValue2", *rail, "segment", index);
    else
        rail->SetSegmentValue2(index, value);
}

// --- interpolator objects ---

void InterpolatorPlay(TVInterpolatorObject* object)
{
    if (object != nullptr)
        object->Start();
}

void InterpolatorStop(TVInterpolatorObject* object)
{
    if (object != nullptr)
        object->Stop();
}

void InterpolatorReset(TVInterpolatorObject* object)
{
    if (object != nullptr)
        object->Rewind();
}

void InterpolatorLoop(TVInterpolatorObject* object, bool loop)
{
    if (object != nullptr)
        object->SetLooping(loop);
}

void InterpolatorMoreCurrentAnim(TVInterpolatorObject* object, std::int32_t index)
{
    // Null both for a missing object and for one whose interpolator is not a pack. Either way the
    // call ends silently, since there is no pack list to check the index against.
    TVPackInterpolator* pack = object != nullptr ? object->PackInterpolator() : nullptr;
    if (pack == nullptr)
        return;
    // Unlike with rail segments, a negative index has no meaning here and is refused. With 3
    // packs, 0 to 2 pass, while -1 and 3 are logged.
    if (index < 0 || static_cast<std::size_t>(index) >= pack->PackCount())
        Refused("InterpolatorMoreCurrentAnim", *object, "pack", index);
    else
        pack->SetCurrentPackIndex(index);
}

void InterpolatorSetTimeWarp(TVInterpolatorObject* object, float speed)
{
    if (object != nullptr && object->Interpolator() != nullptr && Finite(speed))
        object->Interpolator()->SetSpeed(speed);
}

void InterpolatorSetRange(TVInterpolatorObject* object, float first, float second)
{
    if (object != nullptr && object->Interpolator() != nullptr)
        object->Interpolator()->SetRange(first, second);
}

// --- game-state variables ---

bool GetVariableBool(TVStateVariable* variable, TVScriptWarnings* warnings)
{
    const TVValue* cell = CellOf(variable, TVValueKind::Bool, warnings);
    // A missing or mismatched cell reads as false, so a caller that branches on it goes the same
    // way as for a false variable.
    return cell != nullptr && cell->GetBool();
}

std::uint8_t GetVariableU8(TVStateVariable* variable, TVScriptWarnings* warnings)
{
    const TVValue* cell = CellOf(variable, TVValueKind::U8, warnings);
    return cell != nullptr ? cell->GetU8() : 0;
}

std::int8_t GetVariableS8(TVStateVariable* variable, TVScriptWarnings* warnings)
{
    const TVValue* cell = CellOf(variable, TVValueKind::S8, warnings);
    return cell != nullptr ? cell->GetS8() : 0;
}

std::uint32_t GetVariableU32(TVStateVariable* variable, TVScriptWarnings* warnings)
{
    const TVValue* cell = CellOf(variable, TVValueKind::U32, warnings);
    return cell != nullptr ? cell->GetU32() : 0;
}

std::int32_t GetVariableS32(TVStateVariable* variable, TVScriptWarnings* warnings)
{
    const TVValue* cell = CellOf(variable, TVValueKind::S32, warnings);
    return cell != nullptr ? cell->GetS32() : 0;
}

float GetVariableF32(TVStateVariable* variable, TVScriptWarnings* warnings)
{
    const TVValue* cell = CellOf(variable, TVValueKind::F32, warnings);
    return cell != nullptr ? cell->GetF32() : 0.0f;
}

std::string GetVariableString(TVStateVariable* variable, TVScriptWarnings* warnings)
{
    const TVValue* cell = CellOf(variable, TVValueKind::String, warnings);
    return cell != nullptr ? cell->GetString() : std::string();
}

// --- command blocks ---

void CommandBlockStart(TVCommandBlock* block)
{
    if (block != nullptr)
        block->Run();
}

void CommandBlockStartIfTrue(TVCommandBlock* block, TVStateVariable* flag, TVScriptWarnings* warnings)
{
    // The block is tested first, so with no block the flag is not read and a flag of the wrong
    // kind is not reported. A null flag counts as false.
    if (block != nullptr && GetVariableBool(flag, warnings))
        block->Run();
}

// --- sounds ---

TVSoundObject* SoundPlay(TVSoundObject* sound, bool soundsOn)
{
    if (sound != nullptr && soundsOn)
        sound->Play();
    // Given back even when the switch is off and nothing was played, so a script can pass the
    // result straight on to another sound command.
    return sound;
}

void SoundSetVolumeWithTime(TVSoundObject* sound, float decibels, float seconds)
{
    // The finite test has to come before the clamp: std::max(NaN, 0.0f) gives NaN back. A negative
    // time such as -2 becomes 0.
    if (sound != nullptr && Finite(decibels) && Finite(seconds))
        sound->FadeVolume(false, std::max(seconds, 0.0f), decibels);
}

// --- animation clips ---

void AnimClipSetLooping(TVAnimClip* clip, bool loop)
{
    if (clip != nullptr)
        clip->SetLooping(loop);
}

float GetAnimClipLength(const TVAnimClip* clip) { return clip != nullptr ? clip->Length() : 0.0f; }

// --- any object ---

void EnableObject(TVBase* object, bool flag)
{
    if (object != nullptr)
        object->SetFlag(flag);
}

void EnableObjectPair(TVBase* first, TVBase* second, bool flag)
{
    // Each object is null-checked by itself, so one missing partner does not keep the other from
    // being set.
    EnableObject(first, flag);
    EnableObject(second, flag);
}

void GeometryEnable(TVBase* object, bool flag)
{
    // Also the target of the HotspotEnable row, so a change here reaches both commands.
    EnableObject(object, flag);
}

// --- the rows ---

std::vector<TVCommandRow> CoreCommandRows(const TVCoreCommandDeps& deps)
{
    // Copied into locals because the lambdas outlive this call: they capture the pointers by value
    // and never refer to deps, which may be gone when a row runs.
    TVCameraController* cameras = deps.cameras;
    TVCommandBlockRunner* blocks = deps.blocks;
    TVScriptWarnings* warnings = deps.warnings;
    std::function<bool()> soundsOn = deps.soundsOn;
    std::vector<TVCommandRow> rows;
    // Generic in its second parameter since every lambda has a type of its own; MakeCommand turns
    // them all into the same row type.
    auto add = [&rows](std::string name, auto procedure) { rows.push_back(MakeCommand(std::move(name), procedure)); };

    add("CameraSetPitch", [cameras](float d) { CameraSetPitch(cameras, d); });
    add("CameraSetYaw", [cameras](float d) { CameraSetYaw(cameras, d); });
    add("CameraSetFOV", [cameras](float d) { CameraSetFOV(cameras, d); });
    add("GetCameraPitch", [cameras] { return GetCameraPitch(cameras); });
    add("GetCameraYaw", [cameras] { return GetCameraYaw(cameras); });
    add("GetCameraPitchMin", [cameras] { return GetCameraPitchMin(cameras); });
    add("GetCameraPitchMax", [cameras] { return GetCameraPitchMax(cameras); });
    add("GetCameraYawMin", [cameras] { return GetCameraYawMin(cameras); });
    add("GetCameraYawMax", [cameras] { return GetCameraYawMax(cameras); });
    add("SetCameraPitchMin", [cameras](float d) { SetCameraPitchMin(cameras, d); });
    add("SetCameraPitchMax", [cameras](float d) { SetCameraPitchMax(cameras, d); });
    add("SetCameraYawMin", [cameras](float d) { SetCameraYawMin(cameras, d); });
    add("SetCameraYawMax", [cameras](float d) { SetCameraYawMax(cameras, d); });
    add("CameraVibrate", [cameras](bool decay, float duration, float amplitude, float frequency, float direction,
                                   float spread) {
        CameraVibrate(cameras, decay, duration, amplitude, frequency, direction, spread);
    });

    add("CursorRailSetRange", [](TVRail* r, float upper, float lower) { CursorRailSetRange(r, upper, lower); });
    add("RailSetPosition", [](TVRail* r, float t) { RailSetPosition(r, t); });
    add("RailGotoPoint", [](TVRail* r, std::uint32_t i) { RailGotoPoint(r, i); });
    add("GetRailPointCount", [](TVRail* r) { return GetRailPointCount(r); });
    add("RailSetSegmentValue", [](TVRail* r, std::int32_t i, float v) { RailSetSegmentValue(r, i, v); });
    add("RailSetSegmentValue2", [](TVRail* r, std::int32_t i, float v) { RailSetSegmentValue2(r, i, v); });

    add("InterpolatorPlay", [](TVInterpolatorObject* o) { InterpolatorPlay(o); });
    add("InterpolatorStop", [](TVInterpolatorObject* o) { InterpolatorStop(o); });
    add("InterpolatorReset", [](TVInterpolatorObject* o) { InterpolatorReset(o); });
    add("InterpolatorLoop", [](TVInterpolatorObject* o, bool loop) { InterpolatorLoop(o, loop); });
    add("InterpolatorMoreCurrentAnim", [](TVInterpolatorObject* o, std::int32_t i) { InterpolatorMoreCurrentAnim(o, i); });
    add("InterpolatorSetTimeWarp", [](TVInterpolatorObject* o, float speed) { InterpolatorSetTimeWarp(o, speed); });
    add("InterpolatorSetRange", [](TVInterpolatorObject* o, float a, float b) { InterpolatorSetRange(o, a, b); });

    // The getters share one TVScriptWarnings, so a variable read through two getters of the wrong
    // kind is still reported once.
    add("GetVariableBool", [warnings](TVStateVariable* v) { return GetVariableBool(v, warnings); });
    add("GetVariableU8", [warnings](TVStateVariable* v) { return GetVariableU8(v, warnings); });
    add("GetVariableS8", [warnings](TVStateVariable* v) { return GetVariableS8(v, warnings); });
    add("GetVariableU32", [warnings](TVStateVariable* v) { return GetVariableU32(v, warnings); });
    add("GetVariableS32", [warnings](TVStateVariable* v) { return GetVariableS32(v, warnings); });
    add("GetVariableF32", [warnings](TVStateVariable* v) { return GetVariableF32(v, warnings); });
    add("GetVariableString", [warnings](TVStateVariable* v) { return GetVariableString(v, warnings); });

    add("CommandBlockStart", [](TVCommandBlock* b) { CommandBlockStart(b); });
    add("CommandBlockStartIfTrue",
        [warnings](TVCommandBlock* b, TVStateVariable* v) { CommandBlockStartIfTrue(b, v, warnings); });

    // The switch is asked at each call, not when the row is built, so a changed setting counts
    // from the next SoundPlay on. An empty function is tested first because calling it would throw
    // std::bad_function_call.
    add("SoundPlay", [soundsOn](TVSoundObject* s) { return SoundPlay(s, !soundsOn || soundsOn()); });
    add("SoundSetVolumeWithTime", [](TVSoundObject* s, float decibels, float seconds) {
        SoundSetVolumeWithTime(s, decibels, seconds);
    });
    // The block waits until the sound has played to its end.
    add("SoundWaitSignalStop", [blocks](TVSoundObject* s) {
        // Both are needed: the runner does the waiting and the sound is passed by reference.
        // Without either, no wait is requested.
        if (blocks != nullptr && s != nullptr)
            blocks->WaitForSound(*s);
    });

    add("AnimClipSetLooping", [](TVAnimClip* c, bool loop) { AnimClipSetLooping(c, loop); });
    add("GetAnimClipLength", [](TVAnimClip* c) { return GetAnimClipLength(c); });

    add("EnableObject", [](TVBase* o, bool flag) { EnableObject(o, flag); });
    add("EnableObjectPair", [](TVBase* a, TVBase* b, bool flag) { EnableObjectPair(a, b, flag); });
    add("GeometryEnable", [](TVBase* o, bool flag) { GeometryEnable(o, flag); });
    add("HotspotEnable", [](TVBase* o, bool flag) { GeometryEnable(o, flag); });

    // Kept by the game without an effect.
    add("GeometryCollisionPrecision", [](TVBase*, std::int32_t) {});
    // An empty row keeps the name callable, so a script that uses it does not fail on a missing
    // command.
    add("EmptyProcedure", [] {});
    add("EmptyProcedure2", [] {});
    add("EmptyProcedure3", [](TVBase*, double) {});
    add("EmptyProcedure4", [] {});
    add("EmptyProcedure5", [] {});
    add("EmptyProcedure6", [] {});
    add("EmptyProcedureFloat", [](float) {});
    add("EmptyProcedureFloat2", [](float) {});
    add("ContextChange", [](double, double, double) {});
    return rows;
}

}  // namespace vt
