#pragma once
// Vorer's zone 02 and 03 nodes for behaviour tests, written as bridge_case.h
// describes: each object member names an object of the node under the
// member's own name ("m_rail[1]" names "m_rail_1"), each member no step uses
// a spare object of its class, each variable a row of the game state. Videos
// have kZoneVideoFrames frames; rails run 0..1 from 0.5; sounds are the
// bed's recorded sounds ("shared.sound.<object>").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/game/ages/vorer/bridge_case.h"

namespace vt::gametest::vorer {

inline constexpr std::uint32_t kZoneVideoFrames = 40;
inline constexpr float kZoneRailStart = 0.5f;

// Rails of kind Rail run through two points; PointlessRail has none.
enum class ZoneKind : std::uint8_t { Panel, Video, Rail, Hotspot, LinkNode, Widget, Sound, Cube, PointlessRail };

class ZoneCaseWriter {
public:
    ZoneCaseWriter(std::string_view key, TVNodeLocation node);

    ZoneCaseWriter& Object(std::string_view member, ZoneKind kind);
    ZoneCaseWriter& Objects(std::string_view member, std::size_t count, ZoneKind kind);
    ZoneCaseWriter& Unused(std::string_view member, ZoneKind kind);
    ZoneCaseWriter& UnusedArray(std::string_view member, std::size_t count, ZoneKind kind);
    // The member names the row's path; a path shared by members is one row.
    ZoneCaseWriter& Variable(std::string_view member, StateRow row);
    ZoneCaseWriter& Number(std::string_view member, std::string_view typeWord, std::string value);
    BehaviourCase Done();

private:
    std::string m_prefix;
    BehaviourCase m_case;
    std::vector<std::pair<std::string, ZoneKind>> m_objects;
};

// The object a sound member names, as the bed's sound seam knows it.
std::string SoundOf(std::string_view member);
bool ObjectShown(BehaviourTestBed& bed, std::string_view member);
bool DrawableVisible(BehaviourTestBed& bed, std::string_view member);

}  // namespace vt::gametest::vorer
