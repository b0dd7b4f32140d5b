#pragma once
// A small behaviour of the harness's own tests, written the way the age
// behaviours are: a gate whose state variable (0 shut, 1 ajar, 2 open)
// chooses the state video its panel shows, places the gate's rail and
// enables its hotspot; an open gate sounds at its member level; the node's
// command block runs once the node has loaded; a delayed call plays the
// state video; a draw of the generator decides whether the glow's
// interpolator starts; a change of the variable while the node is shown
// shows the new state at once. Bad data gives a defined fallback: a state
// outside 0..2 or of another type is "shut", with one warning; what a member
// does not find (or finds of another class) is left alone.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/clock/clock.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/state_variable.h"
#include "core/script/command_block.h"
#include "core/services/sound_services.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {

inline constexpr std::string_view kSmallGateKey = "test_small_gate";
inline constexpr std::size_t kGateStateCount = 3;
inline constexpr std::uint32_t kGateOpen = 2;
// One draw in this many starts the glow.
inline constexpr std::uint32_t kGlowOdds = 4;

class SmallGate final : public TVAIObject {
public:
    explicit SmallGate(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

    void BindMembers() override
    {
        BindRef(m_panel, "m_panel");
        BindRefArray<TVBaseRef>(m_states, "m_states");
        BindRef(m_state, "m_stateVariable");
        BindRef(m_rail, "m_rail");
        BindRef(m_hotspot, "m_hotspot");
        BindRef(m_sound, "m_sound");
        BindRef(m_block, "m_block");
        BindRef(m_glow, "m_glow");
        ReadMember(m_level, "m_level", -6.0f);
        ReadMember(m_delay, "m_delay", 1.0f);
    }

    void Activate() override
    {
        ShowState();
        if (TVStateVariable* state = Checked<TVStateVariable>(*m_state))
            if (TVValue* cell = state->Value())
                cell->AddChangeHandler<&SmallGate::OnStateChanged>(this);
        if (m_context.random.Next(kGlowOdds) == 0)
            if (auto* glow = Checked<TVInterpolatorObject>(*m_glow))
                glow->Start();
        m_context.clock.AddDelayedCall<&SmallGate::PlayState>(m_delay, *this);
        SubscribeStart();
        SubscribeTick();
    }

    void Deactivate() override
    {
        if (TVStateVariable* state = Checked<TVStateVariable>(*m_state))
            if (TVValue* cell = state->Value())
                cell->RemoveChangeHandler<&SmallGate::OnStateChanged>(this);
        if (auto* sound = Checked<TVSoundObject>(*m_sound))
            sound->Stop();
        UnsubscribeStart();
        UnsubscribeTick();
    }

    void Start() override
    {
        if (auto* block = Checked<TVCommandBlock>(*m_block))
            block->Run();
    }

    void Tick() override { m_shownFor += m_context.clock.Step(); }

    // What the tests read back.
    std::uint32_t ShownState() const { return m_shown; }
    double ShownFor() const { return m_shownFor; }

private:
    // The one checked cast of the gate: nothing found, or something of
    // another class, is nil; the latter also warns.
    template <typename T>
    T* Checked(TVBaseRef& reference)
    {
        TVBase* found = reference.Resolve();
        auto* wanted = dynamic_cast<T*>(found);
        if (found != nullptr && wanted == nullptr)
            TVLog::WarningLine("test_small_gate: \"" + reference.Name() + "\" is of another class");
        return wanted;
    }

    std::uint32_t StateOf()
    {
        TVStateVariable* state = Checked<TVStateVariable>(*m_state);
        const TVValue* cell = state != nullptr ? state->Value() : nullptr;
        if (cell == nullptr)
            return 0;
        if (cell->Kind() != TVValueKind::U32 || cell->GetU32() >= kGateStateCount) {
            TVLog::WarningLine("test_small_gate: the gate's state \"" + cell->GetString() + "\" is no state");
            return 0;
        }
        return cell->GetU32();
    }

    void ShowState()
    {
        m_shown = StateOf();
        if (auto* panel = Checked<TVVideoSurface>(*m_panel))
            PanelSetStateVideo(panel, m_states[m_shown]->Resolve());
        const bool open = m_shown == kGateOpen;
        if (auto* rail = Checked<TVRail>(*m_rail))
            rail->SetPosition(open ? 1.0f : 0.0f);
        if (auto* hotspot = Checked<TVHotspotNode>(*m_hotspot))
            hotspot->SetFlag(!open);
        if (auto* sound = Checked<TVSoundObject>(*m_sound); sound != nullptr && open) {
            sound->Play();
            sound->FadeVolume(false, 0.5f, m_level);
        }
    }

    void OnStateChanged(TVValue*) { ShowState(); }
    void PlayState() { VideoPlay(m_states[m_shown]->Resolve()); }

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVBaseRef> m_panel;
    std::array<std::unique_ptr<TVBaseRef>, kGateStateCount> m_states;
    std::unique_ptr<TVBaseRef> m_state;
    std::unique_ptr<TVBaseRef> m_rail;
    std::unique_ptr<TVBaseRef> m_hotspot;
    std::unique_ptr<TVBaseRef> m_sound;
    std::unique_ptr<TVBaseRef> m_block;
    std::unique_ptr<TVBaseRef> m_glow;
    float m_level = 0;
    float m_delay = 0;
    std::uint32_t m_shown = 0;
    double m_shownFor = 0;
};

// The gate in node w1_z01_n010 with everything its members name, state 1.
inline constexpr TVNodeLocation kGateNode{1, 1, 10};
inline constexpr std::string_view kGateState = "global.state.test_gate.state";
inline constexpr std::uint32_t kStateFrames[kGateStateCount] = {5, 8, 12};

inline BehaviourCase SmallGateCase()
{
    BehaviourCase gate;
    gate.key = std::string(kSmallGateKey);
    gate.node = kGateNode;
    gate.members = {
        {"m_panel", "string", "w1_z01_n010.gate_panel"},
        {"m_states[0]", "string", "w1_z01_n010.gate_shut"},
        {"m_states[1]", "string", "w1_z01_n010.gate_ajar"},
        {"m_states[2]", "string", "w1_z01_n010.gate_open"},
        {"m_stateVariable", "string", std::string(kGateState)},
        {"m_rail", "string", "w1_z01_n010.gate_rail"},
        {"m_hotspot", "string", "w1_z01_n010.gate_hotspot"},
        {"m_sound", "string", "shared.sound.gate"},
        {"m_block", "string", "w1_z01_n010.gate_block"},
        {"m_glow", "string", "w1_z01_n010.gate_glow"},
        {"m_level", "f32", "-12.5"},
        {"m_delay", "f32", "0.5"},
    };
    gate.state = {{.path = std::string(kGateState), .kind = TVValueKind::U32, .value = std::int64_t{1},
                   .indexLimit = kGateStateCount}};
    gate.objects = [](NodeBuilder& node) {
        node.Panel("gate_panel");
        node.Video("gate_shut", kStateFrames[0]);
        node.Video("gate_ajar", kStateFrames[1]);
        node.Video("gate_open", kStateFrames[2]);
        node.Rail("gate_rail", {0.0f, 1.0f}, &node.LinkNode("gate_leaf"));
        node.Hotspot("gate_hotspot");
        node.Video("gate_bell", 20);
        node.CommandBlock("gate_block", {"VideoPlay('w1_z01_n010.gate_bell')"});
        node.Interpolator("gate_glow", 0, 1, 1000);
    };
    gate.prepare = [](BehaviourTestBed& bed) {
        bed.Offer<SmallGate>(std::string(kSmallGateKey));
        bed.sound.AddSound("gate");
    };
    return gate;
}

// The gate's node as a recipe, for the tests that load it by hand.
inline NodeRecipe SmallGateNode(const BehaviourCase& gate = SmallGateCase())
{
    NodeRecipe recipe;
    recipe.Objects(gate.objects).Behaviour(gate.key, LinesOf(gate.members));
    return recipe;
}

}  // namespace vt::gametest
