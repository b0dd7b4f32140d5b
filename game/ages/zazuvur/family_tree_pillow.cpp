// Serves the keys "w1_z07_n030", "w1_z07_n020" and "w1_z07_n040".
#include "game/ages/zazuvur/family_tree_pillow.h"

#include <string>

#include "core/loading/node_loader.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Brings three nodes of world 1, zone 7 back to the state the game's variables record. The shelf
// works in two steps: Activate settles whether the puzzle is solved and whether the room is tidy,
// then subscribes to Start, which sets books and hotspots from those two members. The other two
// nodes do all their work in Activate, reading one variable each. None of them writes a variable
// directly, though the shelf also runs command blocks. The location below is the shelf's own node,
// which Start compares with the current one.
constexpr TVNodeLocation kShelfNode{1, 7, 30};

}  // namespace

// --- the family tree -------------------------------------------------------------------

w1_z07_n030::w1_z07_n030(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z07_n030::BindReferences()
{
    m_bookPanels = BindArrayOf<TVVideoSurfaceRef>(*this, "m_BooksPanels", kBooks);
    m_bookVideos = BindArrayOf<TVBaseRef>(*this, "m_BooksVideos", kBooks);
    for (auto& keyFrame : BindArrayOf<TVBaseRef>(*this, "m_BooksKeyframe", kBooks))
        m_unused.push_back(std::move(keyFrame));
    BindRef(m_winBlock, "m_WinCommandBlock");
    BindRef(m_toN250, "m_HotspotToSwitchToNode250");
    BindRef(m_toCloseUp[0], "m_HotspotToSwitchToNode031");
    BindRef(m_toCloseUp[1], "m_HotspotToSwitchToNode032");
    BindRef(m_toCloseUp[2], "m_HotspotToSwitchToNode033");
    BindRef(m_shelfPanel, "m_bibliPanel");
    m_shelfVideo = BindArrayOf<TVBaseRef>(*this, "m_bibliVideo", 2);
    // The right order of the books ("m_BooksGoodCombination") and the
    // books' shadow ("m_AlphaShadowBookValue") are the node's data: no book
    // move is taken here.
    BindUnusedRefs(*this, m_unused, {"m_bibli2Panel"});
}

// A fresh start, a return from another age's world 6 or from a close-up of
// the shelf brings the puzzle's state in; any other way in keeps what the
// behaviour had.
bool w1_z07_n030::MayRefreshSolved() const
{
    // Tested before the node loader is needed, so a fresh start counts even without one.
    TVVariableRef lastNode(Scene(), std::string(kLastNodePath));
    if (GetVariableString(lastNode.Get(), m_context.warnings) == kNoNode)
        return true;
    if (m_context.nodes == nullptr)
        return false;
    const TVNodeLocation previous = m_context.nodes->Previous();
    // World 6 counts with any zone and node, but in world 1 just nodes 31 to 35 of zone 7 do:
    // coming from 1/7/33 gives true, from 1/7/36 false.
    return previous.world == 6 ||
           (previous.world == 1 && previous.zone == 7 && previous.node >= 31 && previous.node <= 35);
}

bool w1_z07_n030::BoolAt(std::string_view path) const
{
    TVVariableRef variable(Scene(), std::string(path));
    return GetVariableBool(variable.Get(), m_context.warnings);
}

void w1_z07_n030::RunBlockAt(std::string_view path) const
{
    TVCommandBlockRef block(Scene(), std::string(path));
    CommandBlockStart(block.Get());
}

// If no refresh is allowed, m_solved keeps its value from the last activation. Start is subscribed
// before the solved case returns, because that case needs its hotspots set too.
void w1_z07_n030::Activate()
{
    if (MayRefreshSolved())
        m_solved = BoolAt(kSolvedPath);
    SubscribeStart();
    if (m_solved) {
        CommandBlockStart(Typed(m_winBlock));
        TVBase* opening = ResolvedAt(m_shelfVideo, 0);
        PanelSetStateVideo(Typed(m_shelfPanel), opening);
        // A video without frames asks for frame 2^32 - 1, which it brings
        // inside its range.
        VideoGotoFrame(opening, GetVideoFrameCount(opening) - 1u);
        // m_mess is left alone here, as Start does not look at it once the puzzle is solved.
        return;
    }
    const bool tidy = BoolAt(kFirstTimeChamberPath);
    m_mess = tidy ? 0 : 1;
    RunBlockAt(tidy ? kTidyBlock : kMessBlock);
}

void w1_z07_n030::Start()
{
    // Without a loader, or with another node current, books and hotspots are left untouched.
    if (m_context.nodes == nullptr || m_context.nodes->Current() != kShelfNode)
        return;
    if (m_solved) {
        // The solved shelf offers the way to node 250 and shuts the close-ups; the unsolved one
        // below does the reverse.
        GeometryEnable(Typed(m_toN250), true);
        for (const auto& hotspot : m_toCloseUp)
            GeometryEnable(Typed(hotspot), false);
        return;
    }
    for (std::size_t i = 0; i < kBooks; ++i)
        PanelSetStateVideo(At(m_bookPanels, i), ResolvedAt(m_bookVideos, i));
    GeometryEnable(Typed(m_toN250), false);
    // A tidy room (m_mess 0) opens close-up 031 alone, a messy one (m_mess 1) opens 032 and 033.
    GeometryEnable(Typed(m_toCloseUp[0]), m_mess == 0);
    GeometryEnable(Typed(m_toCloseUp[1]), m_mess == 1);
    GeometryEnable(Typed(m_toCloseUp[2]), m_mess == 1);
}

// --- the pillow --------------------------------------------------------------------------

w1_z07_n020::w1_z07_n020(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z07_n020::BindReferences()
{
    BindRef(m_moved, "m_pillowName");
    BindRef(m_rail, "m_rail");
    BindRef(m_panel, "m_panel");
    BindRef(m_video, "m_video");
    BindRef(m_hotspotSubNode, "m_hotspotSubNode");
    BindUnusedRefs(*this, m_unused, {"m_hotspot"});
}

// One value drives both rail and video, so the handle and the picture agree: 1.0 for a moved
// pillow, 0.0 for one in place. The sub-node's hotspot is open only when the pillow is moved.
void w1_z07_n020::Activate()
{
    TVBase* video = Resolved(m_video);
    PanelSetStateVideo(Typed(m_panel), video);
    const bool moved = GetVariableBool(Typed(m_moved), m_context.warnings);
    const float end = moved ? 1.0f : 0.0f;
    EnableObject(Typed(m_hotspotSubNode), moved);
    RailSetPosition(Typed(m_rail), end);
    VideoGotoFraction(video, end);
}

// --- the object reset while its variable is false ----------------------------------------

w1_z07_n040::w1_z07_n040(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z07_n040::BindReferences()
{
    BindRef(m_state, "m_stateName");
    BindRef(m_panel, "m_panel");
    BindRef(m_video, "m_video");
    BindUnusedRefs(*this, m_unused, {"m_rail", "m_hotspot"});
}

// While the variable is true the panel is not touched and keeps whatever it was showing.
void w1_z07_n040::Activate()
{
    if (!GetVariableBool(Typed(m_state), m_context.warnings))
        PanelSetStateVideo(Typed(m_panel), Resolved(m_video));
}

}  // namespace vt
