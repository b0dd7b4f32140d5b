#pragma once
// The sample's live game state: every game-state variable the editor
// addresses, as the game keeps them, a global object "state" holding one
// folder per group and the variables in it (the live variable of
// "global.state.<group>.<name>"). The file lies in the shared archive and the
// common object list loads it, so each saved variable of the sample's games
// finds its live variable. Each variable has the type the sample's saved
// games give it; the few they do not hold take the type a table gives. The
// values are zero: a game's savegame sets them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt::testkit {

inline constexpr std::string_view kSampleLiveStateName = "state";
// The file in the shared archive and the common list's name for it.
inline constexpr std::string_view kSampleLiveStateFile = "objects/state.bin";
inline constexpr std::string_view kSampleLiveStateResource = "/shared/objects/state";

struct SampleLiveVariable {
    std::string name;
    std::uint8_t typeCode;  // the stream's type code: 1 u8, 3 u32, 6 s32, 7 f32, 9 bool, 10 text...
};
struct SampleLiveGroup {
    std::string name;
    std::vector<SampleLiveVariable> variables;
};

// The groups in the order the editor's list first names them.
std::vector<SampleLiveGroup> SampleLiveStateGroups();
// The object file (type 7) of the "state" object.
std::vector<std::byte> SampleLiveStateFile();

}  // namespace vt::testkit
