/*
 * Loads a case's node on a new test bed in a fixed order: prepare hook, saved state, NaN cells,
 * the previous node if given, then the case's node. The NaN step looks up cells by path, so it
 * runs after the state is set, and before the loads so that behaviours start on those values. The
 * frameless row works earlier, on the case itself: it rewrites the video members and extends the
 * object builder that the load later uses.
 */
#include "tests/game/ages/zazuvur/room_case.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "core/file/stream.h"
#include "core/object/state_variable.h"

namespace vt::gametest {

namespace {

// A NaN is no change to a cell, so it gets there as a savegame brings it:
// read from the file's bytes.
void StoreNaNs(BehaviourTestBed& bed, const BehaviourCase& c)
{
    for (const StateRow& row : c.state) {
        const double* value = std::get_if<double>(&row.value);
        // A row holding a bool or an integer gives a null pointer here and is skipped, as is an
        // ordinary number.
        if (row.kind != TVValueKind::F32 || value == nullptr || !std::isnan(*value))
            continue;
        const auto bits = std::bit_cast<std::array<std::byte, 4>>(std::numeric_limits<float>::quiet_NaN());
        TVStream stream = TVStream::FromBytes({bits.begin(), bits.end()}, "saved");
        bed.State(row.path)->Value()->ReadValue(stream);
    }
}

bool NamesAVideo(const ManifestMember& m)
{
    // "_state" takes in names such as m_lamp_panel_state; the exclusions below drop
    // m_flame_panel_state_kf, whose string names a variable.
    const bool video = m.name.find("_video") != std::string::npos || m.name.find("_state") != std::string::npos ||
                       m.name.find("Video") != std::string::npos;
    return video && m.typeWord == "string" && m.name.find("_kf") == std::string::npos &&
           m.name.find("variable") == std::string::npos && m.name.find("Variable") == std::string::npos &&
           m.name.find("Keyframe") == std::string::npos;
}

}  // namespace

std::unique_ptr<BehaviourTestBed> LoadedRoom(const BehaviourCase& c, std::optional<TVNodeLocation> previous)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    if (c.prepare)
        c.prepare(*bed);
    bed->SetState(c.state);
    StoreNaNs(*bed, c);
    if (previous)
        bed->Load(*previous);
    bed->Load(c.node, RecipeOf(c));
    return bed;
}

RobustnessCase FramelessVideosRow()
{
    return {"videos without frames", [](BehaviourCase& c) {
                // The text up to the last dot stays, so "a.b" becomes "a.frameless"; without a
                // dot, npos + 1 wraps to 0 and the whole value is replaced.
                for (ManifestMember& m : c.members)
                    if (NamesAVideo(m))
                        m.value = m.value.substr(0, m.value.rfind('.') + 1) + "frameless";
                // The old builder is copied out first, because the new one is stored in the same
                // field and calls it.
                const auto before = c.objects;
                c.objects = [before](NodeBuilder& builder) {
                    if (before)
                        before(builder);
                    builder.Video("frameless", 0);
                };
            }};
}

}  // namespace vt::gametest
