/*
 * Builds a BehaviourCase call by call. The member calls append manifest entries, and those for
 * real objects also note a name and kind. Done then rewrites the sound entries, wraps the noted
 * objects in closures that create them later, and moves the case out, so it has to be the last
 * call on a writer. The two free queries at the end look an object up by the same member-to-object
 * naming the writer used.
 */
#include "tests/game/ages/vorer/zone_case.h"

#include <algorithm>

#include "core/loading/node_loader.h"
#include "render/frame/drawable.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

// Indexed by ZoneKind's numeric value, so the order must follow the enum. The last entry repeats
// spare_rail: an unused PointlessRail is bound to the ordinary two-point spare.
constexpr std::string_view kSpare[] = {"spare_panel",  "spare_video", "spare_rail", "spare_hotspot", "spare_link",
                                       "spare_widget", "spare_sound", "spare_cube", "spare_rail"};

std::string_view SpareOf(ZoneKind kind) { return kSpare[static_cast<std::size_t>(kind)]; }

}  // namespace

ZoneCaseWriter::ZoneCaseWriter(std::string_view key, TVNodeLocation node)
    : m_prefix(TVNodeLoader::NodeName(node.world, node.zone, node.node) + ".")
{
    m_case.key = std::string(key);
    m_case.node = node;
}

ZoneCaseWriter& ZoneCaseWriter::Object(std::string_view member, ZoneKind kind)
{
    m_objects.emplace_back(ObjectOf(member), kind);
    m_case.members.push_back({std::string(member), "string", m_prefix + ObjectOf(member)});
    return *this;
}

ZoneCaseWriter& ZoneCaseWriter::Objects(std::string_view member, std::size_t count, ZoneKind kind)
{
    for (std::size_t i = 0; i < count; ++i)
        Object(TVAIObject::ElementName(member, {i}), kind);
    return *this;
}

ZoneCaseWriter& ZoneCaseWriter::Unused(std::string_view member, ZoneKind kind)
{
    // Nothing goes into m_objects here, because Done creates the spares itself. Many members may
    // share one spare.
    m_case.members.push_back({std::string(member), "string", m_prefix + std::string(SpareOf(kind))});
    return *this;
}

ZoneCaseWriter& ZoneCaseWriter::UnusedArray(std::string_view member, std::size_t count, ZoneKind kind)
{
    for (std::size_t i = 0; i < count; ++i)
        Unused(TVAIObject::ElementName(member, {i}), kind);
    return *this;
}

ZoneCaseWriter& ZoneCaseWriter::Variable(std::string_view member, StateRow row)
{
    m_case.members.push_back({std::string(member), "string", row.path});
    // The first row for a path wins; a later one with another value adds its member but leaves the
    // state alone. The path is copied above before the row is moved from.
    if (std::none_of(m_case.state.begin(), m_case.state.end(), [&row](const StateRow& r) { return r.path == row.path; }))
        m_case.state.push_back(std::move(row));
    return *this;
}

ZoneCaseWriter& ZoneCaseWriter::Number(std::string_view member, std::string_view typeWord, std::string value)
{
    m_case.members.push_back({std::string(member), std::string(typeWord), std::move(value)});
    return *this;
}

BehaviourCase ZoneCaseWriter::Done()
{
    // The spare sound is in the list from the start, so members bound to it by Unused are
    // redirected like the named ones.
    std::vector<std::string> sounds{std::string(SpareOf(ZoneKind::Sound))};
    for (const auto& [name, kind] : m_objects)
        if (kind == ZoneKind::Sound)
            sounds.push_back(name);
    // Sounds live in the shared list, found by their member's path there.
    for (ManifestMember& m : m_case.members)
        for (const std::string& sound : sounds)
            if (m.value == m_prefix + sound)
                m.value = SoundOf(sound);
    // Both closures hold copies, since they may run after the writer is gone.
    m_case.prepare = [sounds](BehaviourTestBed& bed) {
        for (const std::string& sound : sounds)
            bed.sound.AddSound(sound);
    };
    m_case.objects = [objects = m_objects](NodeBuilder& b) {
        b.Panel(SpareOf(ZoneKind::Panel));
        b.Video(SpareOf(ZoneKind::Video), kZoneVideoFrames);
        b.Rail(SpareOf(ZoneKind::Rail), {0.0f, 1.0f}).SetPosition(kZoneRailStart);
        b.Hotspot(SpareOf(ZoneKind::Hotspot));
        b.LinkNode(SpareOf(ZoneKind::LinkNode));
        b.Widget(SpareOf(ZoneKind::Widget));
        b.CubeNode(SpareOf(ZoneKind::Cube));
        for (const auto& [name, kind] : objects)
            switch (kind) {
            case ZoneKind::Panel: b.Panel(name); break;
            case ZoneKind::Video: b.Video(name, kZoneVideoFrames); break;
            case ZoneKind::Rail: b.Rail(name, {0.0f, 1.0f}).SetPosition(kZoneRailStart); break;
            case ZoneKind::Hotspot: b.Hotspot(name); break;
            case ZoneKind::LinkNode: b.LinkNode(name); break;
            case ZoneKind::Widget: b.Widget(name); break;
            case ZoneKind::Cube: b.CubeNode(name); break;
            case ZoneKind::PointlessRail: b.Rail(name, {}).SetPosition(kZoneRailStart); break;
            // Sounds get no object in the node; the prepare closure has already put them in the
            // bed.
            case ZoneKind::Sound: break;
            }
    };
    // Without the move a member would be copied. It leaves m_case moved from, so a second Done
    // would not give the same case.
    return std::move(m_case);
}

std::string SoundOf(std::string_view member) { return "shared.sound." + ObjectOf(member); }

bool ObjectShown(BehaviourTestBed& bed, std::string_view member)
{
    // False means either hidden or absent, so a test that expects false does not show that the
    // object exists.
    const TVBase* object = ObjectNamed(bed, member);
    return object != nullptr && object->Shown();
}

bool DrawableVisible(BehaviourTestBed& bed, std::string_view member)
{
    const auto* drawable = bed.Find<TVDrawable>(ObjectOf(member));
    return drawable != nullptr && drawable->IsVisible();
}

}  // namespace vt::gametest::vorer
