#pragma once
// Zone 03's omni panels. Three panels play one short clip each; whenever the
// clip on panel 1 ends, a new triplet is chosen and started, until the
// player has sent the warning (a bool game-state variable). Which triplet
// follows which is a small random state machine: OmniVideoBase holds the
// panels, the clips and the state, and turns a state into a triplet; each
// node behaviour decides which state comes next.
//
//   w2_z03_n020_070_072  nodes n020, n070 and n072: a triplet at activation
//                        and a fresh one, from reset fields, at every
//                        node-loaded event
//   w2_z03_n071          its first triplet is always state 3
//   w2_z03_n030          the two panels seen from n030, set by the node the
//                        player came from while the puzzle is unsolved
//
// Every draw comes from the program's one generator. Nothing writes a
// variable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/object/base_ref.h"
#include "game/ages/vorer/vorer_node.h"
#include "render/video/video_surface.h"

namespace vt {

class OmniVideoBase : public VorerNode {
public:
    static constexpr std::size_t kPanels = 3;
    static constexpr std::size_t kPanel0Clips = 7;
    static constexpr std::size_t kPanel1Clips = 5;
    static constexpr std::size_t kPanel2Clips = 5;
    // The chance that state 1 puts clip 5 on panel 0 (and owes clip 6).
    static constexpr double kLongClipChance = 0.35;

    void BindReferences() override;
    // Waits for the stop of each panel-1 clip, then, unwarned, chooses and
    // plays a triplet.
    void Activate() override;

    std::uint32_t SequenceState() const { return m_state; }
    std::uint32_t ChoiceCounter() const { return m_choices; }
    bool Pending() const { return m_pending; }

protected:
    explicit OmniVideoBase(const TVBehaviourContext& context);

    // Sets the sequence state (and whatever else the child keeps).
    virtual void ChooseNextState() = 0;
    // The triplet of the current state, shown and started panel by panel.
    void PlayOmniVideos();
    // False for a variable naming nothing.
    bool WarningSent() const;
    void ChooseAndPlayUnwarned();
    // The state drawn when no clip is owed: 0, 1 or 2.
    void DrawState();

    std::uint32_t m_state = 0;
    std::uint32_t m_choices = 0;
    bool m_pending = false;

private:
    // A stop of a clip panel 1 no longer shows is an earlier chain's (a
    // node-loaded restart replaced it while it played): it starts nothing.
    void OnOmniVideoStop(TVBase* sender, std::uint32_t tag);
    // Panel 0's clip of the state; none where panel 0 keeps its clip.
    TVBase* PanelZeroClip();

    std::unique_ptr<TVVariableRef> m_isPlayerSendWarningVariable;
    std::array<std::unique_ptr<TVVideoSurfaceRef>, kPanels> m_panelOmni;
    std::array<std::unique_ptr<TVBaseRef>, kPanel0Clips> m_videoOmni1;
    std::array<std::unique_ptr<TVBaseRef>, kPanel1Clips> m_videoOmni2;
    std::array<std::unique_ptr<TVBaseRef>, kPanel2Clips> m_videoOmni3;
};

class w2_z03_n020_070_072 final : public OmniVideoBase {
public:
    static constexpr std::string_view kKey = "w2_z03_n020_070_072";

    // Joins the node-loaded event at once, so Start follows Activate at
    // every node load while the object lives.
    explicit w2_z03_n020_070_072(const TVBehaviourContext& context);
    // Fields reset, a state chosen (also when warned), a triplet unwarned.
    void Start() override;

private:
    void ChooseNextState() override;
};

class w2_z03_n071 final : public OmniVideoBase {
public:
    static constexpr std::string_view kKey = "w2_z03_n071";
    static constexpr std::uint32_t kFirstState = 3;
    // What the counter holds once the first choice is made.
    static constexpr std::uint32_t kChosen = 8;

    explicit w2_z03_n071(const TVBehaviourContext& context);

private:
    void ChooseNextState() override;
};

class w2_z03_n030 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z03_n030";
    static constexpr std::size_t kPanels = 2;
    // The previous node that sets each panel, by its exact name.
    static constexpr std::array<std::string_view, kPanels> kFrom = {"w2_z03_n040", "w2_z03_n020"};

    explicit w2_z03_n030(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::array<std::unique_ptr<TVVideoSurfaceRef>, kPanels> m_omni_panel;
    std::array<std::unique_ptr<TVBaseRef>, kPanels> m_omni_panel_state;
    std::unique_ptr<TVVideoSurfaceRef> m_plante_panel;
    std::unique_ptr<TVVariableRef> m_last_node_variable;
    std::unique_ptr<TVVariableRef> m_comm1_puzzle_resolved_variable;
};

}  // namespace vt
