#include "game/ages/vudurir/vudurir_behaviour.h"

#include <string>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/log.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "core/script/engine_procedures.h"
#include "core/services/sound_services.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_node.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"

namespace vt {

namespace {

// Streams and timelines play as long as the node is shown.
constexpr std::uint32_t kWholeStayOptimisation = 3;

}  // namespace

VudurirBehaviour::VudurirBehaviour(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_context(context)
{
}

VudurirBehaviour::Ref VudurirBehaviour::Bind(std::string_view member) const
{
    Ref reference;
    BindRef(reference, member);
    return reference;
}

VudurirBehaviour::RefList VudurirBehaviour::BindArray(std::string_view member, std::size_t count) const
{
    RefList references(count);
    BindRefArray<TVBaseRef>(references, member);
    return references;
}

VudurirBehaviour::RefList VudurirBehaviour::BindArray2D(std::string_view member, std::size_t rows,
                                                        std::size_t columns) const
{
    RefList references(rows * columns);
    BindRefArray2D<TVBaseRef>(references, rows, columns, member);
    return references;
}

void VudurirBehaviour::BindUnused(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unused.push_back(Bind(member));
}

void VudurirBehaviour::BindUnusedArray(std::string_view member, std::size_t count)
{
    for (Ref& reference : BindArray(member, count))
        m_unused.push_back(std::move(reference));
}

void VudurirBehaviour::ReadUnusedNumbers(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedNumbers.push_back(MemberOr<std::int32_t>(member, 0));
}

void VudurirBehaviour::ReadUnusedStrings(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedStrings.push_back(GetMemberString(member));
}

void VudurirBehaviour::ReadUnusedFloats(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedFloats.push_back(MemberOr<float>(member, 0.0f));
}

TVBase* VudurirBehaviour::Expect(TVBaseRef& reference) const
{
    TVBase* object = reference.Resolve();
    if (object == nullptr)
        TVLog::WarningLine(Name() + ": \"" + reference.Name() + "\" names nothing; that step is left out");
    return object;
}

void VudurirBehaviour::Show(TVBaseRef& panel, TVBaseRef& source) const
{
    if (auto* surface = As<TVVideoSurface>(panel))
        surface->SetSource(source.Resolve());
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
    Show(panel, video);
    Loop(video.Resolve());
    Play(video.Resolve());
}

void VudurirBehaviour::Optimise(TVBase* video)
{
    VideoSetOptimizationType(video, kWholeStayOptimisation);
}

void VudurirBehaviour::SetLayer(TVBaseRef& cube, const std::string& state) const
{
    if (auto* node = As<TVCubeNode>(cube))
        node->SetLayerState(state);
}

void VudurirBehaviour::SetVisible(TVBaseRef& drawable, bool visible) const
{
    GeometrySetVisibility(As<TVDrawable>(drawable), visible);
}

void VudurirBehaviour::Enable(TVBaseRef& hotspot, bool enabled) const
{
    EnableObject(hotspot.Resolve(), enabled);
}

void VudurirBehaviour::SetRailTime(TVBaseRef& rail, float t) const
{
    if (auto* r = As<TVRail>(rail))
        r->SetPosition(t);
}

void VudurirBehaviour::SetRailPoint(TVBaseRef& rail, std::uint32_t point) const
{
    auto* r = As<TVRail>(rail);
    if (r != nullptr && !r->SetCurrentPoint(point))
        TVLog::WarningLine(Name() + ": \"" + rail.Name() + "\" has no point " + std::to_string(point) +
                           "; it keeps its point");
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

const TVValue* VudurirBehaviour::CellOf(TVBaseRef& variable) const
{
    auto* state = As<TVStateVariable>(variable);
    return state != nullptr ? state->Value() : nullptr;
}

std::uint8_t VudurirBehaviour::ReadU8(TVBaseRef& variable) const
{
    return GetU8Value(CellOf(variable));
}

bool VudurirBehaviour::ReadBool(TVBaseRef& variable) const
{
    return GetBoolValue(CellOf(variable));
}

void VudurirBehaviour::WarnOutOfRange(std::string_view what, unsigned value) const
{
    TVLog::WarningLine(Name() + ": " + std::string(what) + " " + std::to_string(value) +
                       " names nothing to show; that part stays as loaded");
}

}  // namespace vt
