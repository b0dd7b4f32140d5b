/*
 * Gives the age's node behaviours their shared steps as thin wrappers over the video, rail and
 * sound calls. A member is resolved and cast at the moment its step runs, so nothing found is kept
 * between calls. The typed steps pass over a member of another class in silence, while Expect logs
 * the one that names nothing and hands back nil.
 */
#include "game/ages/vudurir/vudurir_behaviour.h"

#include <string>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/log.h"
#include "core/services/sound_services.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"

namespace vt {

namespace {

// Streams and timelines play as long as the node is shown.
constexpr std::uint32_t kWholeStayOptimisation = 3;

}  // namespace

VudurirBehaviour::VudurirBehaviour(const TVBehaviourContext& context) : AgeNodeBehaviour(context) {}

TVBase* VudurirBehaviour::Expect(TVBaseRef& reference) const
{
    // Asked anew at each call with no record of earlier ones, so a member that stays empty is
    // logged again by each step that expects it.
    TVBase* object = reference.Resolve();
    if (object == nullptr)
        TVLog::WarningLine(Name() + ": \"" + reference.Name() + "\" names nothing; that step is left out");
    return object;
}

TVBase* VudurirBehaviour::ShownOn(TVBaseRef& panel) const
{
    auto* surface = As<TVVideoSurface>(panel);
    return surface != nullptr ? surface->CurrentSource() : nullptr;
}

void VudurirBehaviour::Loop(TVBase* video)
{
    VideoSetLooping(video, true);
}

void VudurirBehaviour::Play(TVBase* video)
{
    VideoPlayRangeOrWhole(video, true);
}

void VudurirBehaviour::Run(TVBaseRef& panel, TVBaseRef& video) const
{
    // The source goes onto the panel first and looping is set before playback starts, so the first
    // pass already runs as a loop.
    Show(panel, video);
    Loop(video.Resolve());
    Play(video.Resolve());
}

void VudurirBehaviour::Optimise(TVBase* video)
{
    VideoSetOptimizationType(video, kWholeStayOptimisation);
}

void VudurirBehaviour::SetRailRange(TVBaseRef& rail, float lower, float upper) const
{
    if (auto* r = As<TVRail>(rail))
        r->SetRange(lower, upper);
}

void VudurirBehaviour::PlaySound(TVBaseRef& sound) const
{
    if (auto* s = As<TVSoundObject>(sound))
        s->Play();
}

void VudurirBehaviour::StopSound(TVBaseRef& sound) const
{
    if (auto* s = As<TVSoundObject>(sound))
        s->Stop();
}

void VudurirBehaviour::WarnOutOfRange(std::string_view what, unsigned value) const
{
    TVLog::WarningLine(Name() + ": " + std::string(what) + " " + std::to_string(value) +
                       " names nothing to show; that part stays as loaded");
}

}  // namespace vt
