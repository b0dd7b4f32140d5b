#pragma once
// The Vizev's splinter cell puzzle, the part that sets the cell up when a
// cell node is entered. "w3_sc_music_instrument" shows the three note
// selectors, sounds their notes and, from the rock ship's three powers, knows
// the power the notes leave; "w3_sc_manager", once every behaviour of the
// node has started, finds its siblings by name and brings the cell's layer,
// panels, hotspots, locks and lights into line with the puzzle's variables;
// "w3_sc_utils" limits the camera while the player is in the cell and holds
// the hotspots to the sub-nodes and back. None changes a variable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

class w3_sc_locks;
class w3_sc_figurines;
class TVSoundObject;
class w3_splinter_cell_lights;

class w3_sc_music_instrument final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_sc_music_instrument";
    static constexpr std::size_t kSelectors = 3;
    // Notes 0 (none) to 12; key frame n + 1 serves note n.
    static constexpr std::uint8_t kHighestNote = 12;
    static constexpr std::size_t kKeyFrames = kHighestNote + 2;
    static constexpr std::size_t kSoundSets = 2;
    static constexpr std::size_t kGlares = 4;
    static constexpr std::size_t kFigurineGlows = 8;
    // Below this share of the total power the notes light no glow.
    static constexpr float kGlowThreshold = 0.05f;
    static constexpr float kGlareAlphaScale = 0.85f;

    explicit w3_sc_music_instrument(const TVBehaviourContext& context);

    void BindMembers() override;
    void Start() override;
    // The enable flag, passed on to the three rails.
    void SetFlag(bool enabled) override;

    void ShowSelectors(bool visible) const;
    std::int16_t GetRemainingPower() const { return m_remainingPower; }
    std::int16_t TotalPower() const { return m_totalPower; }
    bool Enabled() const { return m_enabled; }

private:
    void ShowSelector(std::size_t selector);
    void PlayNote(std::size_t selector, std::uint8_t note);
    TVSoundObject* SoundOf(std::size_t set, std::size_t selector, std::uint8_t note) const;
    void UpdateGlows() const;

    RefList m_currentNoteVariable;
    RefList m_selectPanel;
    RefList m_selectPanelState;
    RefList m_selectPanelStateKeyframe;  // [selector][key frame]
    RefList m_rail;
    RefList m_sound;  // [set][selector][note - 1]
    std::unique_ptr<TVBaseRef> m_instrumentWellTunedVariable;
    std::unique_ptr<TVBaseRef> m_selecteurOnStatueVariable;
    std::unique_ptr<TVBaseRef> m_bavettePositionVariable;
    RefList m_glare;
    RefList m_figurinesGlow;

    std::array<std::uint8_t, kSelectors> m_notes{};
    std::array<std::uint8_t, kSelectors> m_playingNotes{};
    std::int16_t m_totalPower = 0;
    std::int16_t m_remainingPower = 0;
    bool m_enabled = true;
};

class w3_sc_utils final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_sc_utils";
    static constexpr std::size_t kSubnodes = 4;

    explicit w3_sc_utils(const TVBehaviourContext& context);

    void BindMembers() override;
    void Start() override;
    void Stop() override;

    void EnableSubnodeHotspots(bool enabled) const;
    void EnableReturnHotspot(bool enabled) const;

private:
    float m_minPitch = 0, m_maxPitch = 0, m_minYaw = 0, m_maxYaw = 0;
    RefList m_hToSubnodes;
    std::unique_ptr<TVBaseRef> m_hToW3Z05N100;
};

class w3_sc_manager final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_sc_manager";
    static constexpr std::size_t kMasks = 3;
    // The lights' power from which the trap shows it can open.
    static constexpr int kTrapPower = 24;

    explicit w3_sc_manager(const TVBehaviourContext& context);

    void BindMembers() override;
    // The node's first frame, after every Start: the only run.
    void Tick() override;

private:
    struct Siblings {
        w3_splinter_cell_lights* lights = nullptr;
        w3_sc_music_instrument* instrument = nullptr;
        w3_sc_utils* utils = nullptr;
        w3_sc_locks* locks = nullptr;
        w3_sc_figurines* figurines = nullptr;
    };

    template <typename T>
    T* Sibling(TVBaseRef& path) const;
    bool PuzzleOver() const;
    bool FlapInPlace() const;
    void SetCellActive(bool on) const;
    void SetupTrap(bool on) const;

    std::unique_ptr<TVBaseRef> m_lightsString;
    std::unique_ptr<TVBaseRef> m_musicInstrumentString;
    std::unique_ptr<TVBaseRef> m_utilsString;
    std::unique_ptr<TVBaseRef> m_locksString;
    std::unique_ptr<TVBaseRef> m_figurinesString;
    std::unique_ptr<TVBaseRef> m_puzzleOverVariable;
    std::unique_ptr<TVBaseRef> m_bavettePositionVariable;
    std::unique_ptr<TVBaseRef> m_layerDefault;
    std::array<std::string, 2> m_layerStates;
    RefList m_mask;
    std::unique_ptr<TVBaseRef> m_sliderPanel;
    std::unique_ptr<TVBaseRef> m_rail;
    std::unique_ptr<TVBaseRef> m_bridgePanel;
    RefList m_bridgePanelState;
    std::unique_ptr<TVBaseRef> m_trapPanel;
    RefList m_trapPanelState;
    std::unique_ptr<TVBaseRef> m_trapButtonPanel;
    std::unique_ptr<TVBaseRef> m_trapButtonPanelState;
    std::unique_ptr<TVBaseRef> m_gearsPanel;
    std::unique_ptr<TVBaseRef> m_gearsPanelState;
    std::unique_ptr<TVBaseRef> m_sideButtonPanel;
    std::unique_ptr<TVBaseRef> m_sideButtonPanelState;
    Siblings m_siblings;
};

}  // namespace vt
