#pragma once
// The bedroom of Zazuvur (world 1, zone 07): the family-tree book shelf
// ("w1_z07_n030"), shown solved or not from the game state with the room
// tidy or messed up by Dozivaz; the pillow ("w1_z07_n020"), at one end or
// the other by its variable; and an object reset while its variable is
// false ("w1_z07_n040"). None writes a variable; no book move is taken.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/script/command_block.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

class w1_z07_n030 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z07_n030";
    static constexpr std::size_t kBooks = 16;
    static constexpr std::string_view kLastNodePath = "global.state.game.last_node";
    static constexpr std::string_view kSolvedPath = "global.state.family_tree.puzzle_solved";
    static constexpr std::string_view kFirstTimeChamberPath = "global.state.live_action_zazuvur.firstTime_w1_z06_n010";
    static constexpr std::string_view kTidyBlock = "w1_z07_n030.no_mess";
    static constexpr std::string_view kMessBlock = "w1_z07_n030.dozivaz_mess";
    // What the last node holds after a fresh start.
    static constexpr std::string_view kNoNode = "none";

    explicit w1_z07_n030(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Start() override;

    bool Solved() const { return m_solved; }

private:
    bool MayRefreshSolved() const;
    bool BoolAt(std::string_view path) const;
    void RunBlockAt(std::string_view path) const;

    const TVBehaviourContext& m_context;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_bookPanels;
    std::vector<std::unique_ptr<TVBaseRef>> m_bookVideos;
    std::unique_ptr<TVCommandBlockRef> m_winBlock;
    std::unique_ptr<TVHotspotRef> m_toN250;
    // To the close-ups 31, 32 and 33.
    std::array<std::unique_ptr<TVHotspotRef>, 3> m_toCloseUp;
    std::unique_ptr<TVVideoSurfaceRef> m_shelfPanel;
    // [0] the shelf opening; [1] is not used.
    std::vector<std::unique_ptr<TVBaseRef>> m_shelfVideo;
    bool m_solved = false;
    std::uint32_t m_mess = 0;
    NightRefList m_unused;
};

// The pillow: its rail, video and sub-node hotspot at one end or the other.
class w1_z07_n020 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z07_n020";

    explicit w1_z07_n020(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVariableRef> m_moved;
    std::unique_ptr<TVRailRef> m_rail;
    std::unique_ptr<TVVideoSurfaceRef> m_panel;
    std::unique_ptr<TVBaseRef> m_video;
    std::unique_ptr<TVHotspotRef> m_hotspotSubNode;
    NightRefList m_unused;
};

// Reset to the start of its video while its variable is false.
class w1_z07_n040 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z07_n040";

    explicit w1_z07_n040(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVariableRef> m_state;
    std::unique_ptr<TVVideoSurfaceRef> m_panel;
    std::unique_ptr<TVBaseRef> m_video;
    NightRefList m_unused;
};

}  // namespace vt
