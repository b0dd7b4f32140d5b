// Serves "aisequencefader", "aivideomarkers", "w1_z01_drowsy" and
// "herbivore_click", and the base GeometrySetBehaviour.

#include "game/interface/fader_markers_sets.h"

#include <optional>
#include <span>

#include "core/loading/node_loader.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "game/interface/list_size.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "render/effects/geometry_set_effect.h"
#include "render/video/video.h"

namespace vt {

namespace {

// The node the drowsy set plays in.
constexpr TVNodeLocation kDrowsyNode{1, 1, 310};

// The integer a cell of an integer type holds.
std::optional<std::int64_t> IntegerOf(const TVValue* cell)
{
    if (cell == nullptr)
        return std::nullopt;
    // All widths go through the 32-bit getters and are then widened to 64 bits, so both signs fit
    // one type: an unsigned 4000000000 stays positive and a signed -1 stays -1.
    switch (cell->Kind()) {
    case TVValueKind::U8:
    case TVValueKind::U16:
    case TVValueKind::U32:
        return cell->GetU32();
    case TVValueKind::S8:
    case TVValueKind::S16:
    case TVValueKind::S32:
        return cell->GetS32();
    // Any other kind gives no integer, which Start treats the same as a missing variable.
    default:
        return std::nullopt;
    }
}

}  // namespace

void GeometrySetEnable(TVGeometrySetEffect* effect)
{
    if (effect != nullptr)
        effect->SetEnabled(true);
}

// --- "aisequencefader" -----------------------------------------------------

aisequencefader::aisequencefader(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

aisequencefader::~aisequencefader() = default;

void aisequencefader::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
}

void aisequencefader::BindMembers()
{
    const std::uint32_t count = ReadListSize(*this, "m_geometryCount");
    BindRef(m_visibilityVariable, "m_visibilityVariable");
    // Emptied first, so binding again rebuilds the list instead of adding to it.
    m_geometries.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        m_geometries.push_back(
            std::make_unique<TVDrawableRef>(Scene(), GetMemberString(ElementName("m_geometry", {i}))));
}

void aisequencefader::Start()
{
    if (!m_visibilityVariable)
        return;
    auto* variable = CheckedCast<TVStateVariable>(m_visibilityVariable->Resolve(), Name() + ".m_visibilityVariable");
    const std::optional<std::int64_t> value = variable != nullptr ? IntegerOf(variable->Value()) : std::nullopt;
    // Tests whether there is an integer, not whether it is nonzero: a value of 0 goes on to the
    // loop and hides nothing.
    if (!value)
        return;
    // The index is cast to signed so that a negative value hides nothing; compared as unsigned, -1
    // would become huge and hide the whole list. With five geometries, 3 hides 0, 1 and 2, and 9
    // hides all five. Geometries past the value keep the visibility they had.
    for (std::size_t i = 0; i < m_geometries.size() && static_cast<std::int64_t>(i) < *value; ++i)
        if (TVDrawable* geometry = m_geometries[i]->Get())
            geometry->SetVisible(false);
}

// --- "aivideomarkers" ------------------------------------------------------

aivideomarkers::aivideomarkers(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

aivideomarkers::~aivideomarkers() = default;

void aivideomarkers::BindMembers()
{
    const std::uint32_t count = ReadListSize(*this, "m_capacity");
    auto* video = GetMemberAs<TVVideo>(*this, "m_video");
    m_markers.clear();
    // Sized once before the loop, so the reference to each marker stays valid while it is filled.
    // Clearing first drops the markers of an earlier binding.
    m_markers.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Marker& marker = m_markers[i];
        marker.frame = MemberOr<std::int32_t>(ElementName("frame", {i}), 0);
        marker.enabled = MemberOr<bool>(ElementName("enable", {i}), false);
        BindRef(marker.command, ElementName("command", {i}));
        marker.name = GetMemberString(ElementName("name", {i}));
        // One handler per frame (an event keeps one record per object): it
        // runs every marker of its frame. No frame below 0 is ever reached.
        if (video != nullptr && marker.frame >= 0)
            video->AddFrameHandler<&aivideomarkers::OnFrame>(static_cast<std::uint32_t>(marker.frame), this, i);
    }
}

// A disabled marker still has its handler on the video; it is held back here, when the frame
// comes. With markers at frames 30 (enabled), 30 (disabled) and 75, frame 30 runs the first one's
// block only. The loop goes in list order, which sets the order of blocks that share a frame.
void aivideomarkers::OnFrame(TVBase* /*video*/, std::int32_t frame)
{
    for (Marker& marker : m_markers)
        if (marker.frame == frame && marker.enabled)
            if (TVCommandBlock* block = marker.command->Get())
                block->Run();
}

// --- GeometrySetBehaviour --------------------------------------------------

GeometrySetBehaviour::GeometrySetBehaviour(const TVBehaviourContext& context, std::string listName)
    : TVAIObject(context.scene), m_context(context), m_listName(std::move(listName))
{
}

GeometrySetBehaviour::~GeometrySetBehaviour() = default;

TVGeometrySetEffect* GeometrySetBehaviour::Effect() const { return m_context.geometrySet; }

// The list name given to the constructor is the prefix of every member read, so a derived class
// chooses its list by that name alone: "m_geo" reads its count from "m_geo.size".
void GeometrySetBehaviour::BindReferences()
{
    const std::uint32_t count = ReadListSize(*this, m_listName + ".size");
    m_geometries.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        m_geometries.push_back(std::make_unique<TVLinkNodeRef>(
            Scene(), GetMemberString(m_listName + "." + ElementName("item", {i}) + ".m_geometry")));
}

// Only fills the effect and leaves it off or on as it was; turning it on is up to the derived
// class, once its set has joined.
void GeometrySetBehaviour::Activate()
{
    TVGeometrySetEffect* effect = Effect();
    if (effect == nullptr)
        return;
    // The effect takes each one out of the render layers and draws it
    // itself, shown.
    for (const auto& reference : m_geometries)
        if (auto* link = dynamic_cast<TVLinkNode*>(reference->Resolve()))
            effect->AddGeometry(link);
}

// Makes no test of the node, so for w1_z01_drowsy it clears the effect and turns it off even where
// Activate returned early.
void GeometrySetBehaviour::Deactivate()
{
    if (TVGeometrySetEffect* effect = Effect()) {
        effect->ClearGeometries();
        effect->SetEnabled(false);
    }
}

// --- "w1_z01_drowsy" -------------------------------------------------------

w1_z01_drowsy::w1_z01_drowsy(const TVBehaviourContext& context) : GeometrySetBehaviour(context, "m_geo") {}

w1_z01_drowsy::~w1_z01_drowsy() = default;

void w1_z01_drowsy::BindReferences()
{
    // The base call fills the geometry list. Without it GeometryCount would stay 0 and Activate
    // would never turn the effect on.
    GeometrySetBehaviour::BindReferences();
    BindRef(m_interpolator, "m_interpolator");
}

void w1_z01_drowsy::Activate()
{
    // With no node loader the node can't be confirmed, so that case counts as being elsewhere.
    if (m_context.nodes == nullptr || m_context.nodes->Current() != kDrowsyNode)
        return;
    GeometrySetBehaviour::Activate();
    if (TVInterpolatorObject* interpolator = m_interpolator->Get()) {
        // The handler goes on before Start, so an end reported during Start is not missed.
        interpolator->AddFinishedHandler<&w1_z01_drowsy::OnInterpolatorFinished>(this);
        interpolator->Start();
    }
    // Counts the entries of the list, whether or not they resolved to link nodes.
    if (GeometryCount() > 0)
        GeometrySetEnable(Effect());
}

// The geometries stay in the effect after this; they leave it in Deactivate.
void w1_z01_drowsy::OnInterpolatorFinished(TVBase* /*sender*/)
{
    if (TVGeometrySetEffect* effect = Effect())
        effect->SetEnabled(false);
    if (TVInterpolatorObject* interpolator = m_interpolator->Get())
        interpolator->SetLooping(false);
}

// --- "herbivore_click" -----------------------------------------------------

herbivore_click::herbivore_click(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

herbivore_click::~herbivore_click() = default;

void herbivore_click::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
}

void herbivore_click::BindReferences()
{
    BindRefArray<TVBaseRef>(m_panels, "m_herbivore_panel");
    BindRefArray<TVBaseRef>(m_panelStates, "m_herbivore_panel_state");
    // A missing probability reads as 0.
    m_probabilityOfSeeing = MemberOr<float>("m_probability_of_seeing_herbivore", 0);
    BindRef(m_hotspotBehind, "m_hotspot_behind");
}

}  // namespace vt
