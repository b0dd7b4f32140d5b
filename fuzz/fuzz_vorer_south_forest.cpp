// Binds, activates and runs a Vorer south forest behaviour (the predator's
// arrival, node 060, the clearing, its close-ups, the key creatures of 090
// and 110, the compass, the idling omnis, the luminous plant's node and the
// warming) from arbitrary member lines and game state. The input: a byte
// choosing the class, sixteen bytes of its state (eight nests and places as
// u32 - below 128 the byte's low three bits, else the byte in every byte
// of the word -, then flags), a byte whose bits give the first eight
// variables cells of another type, a byte seeding the generator, the rest
// the behaviour's member lines. The node holds panels, videos (the first
// without frames), hotspots, key-frame variables and an object of no class
// a behaviour expects, all of which the lines may name. Once activated
// (twice), every panel is seen, frames run (idle ends and countdowns start
// videos again), the behaviour deactivates and dies, and the frames after
// must not reach it.
#include <array>
#include <initializer_list>
#include <tuple>
#include <cstdint>
#include <memory>
#include <string>

#include "core/camera/mouse_input.h"
#include "core/file/archive_fs.h"
#include "core/loading/class_registry.h"
#include "core/object/invalid_cast.h"
#include "core/object/state_variable.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/vorer/age_key_creatures.h"
#include "game/ages/vorer/omnis_compass_luminous.h"
#include "game/ages/vorer/predator_hunt.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kStates = 16;
// The leading entries of kState that SetPlaces rewrites. They are the u32 ones, and they number
// eight because the byte choosing cells of another type has one bit for each.
constexpr std::size_t kPlaces = 8;
// One class byte, sixteen state bytes, the cell type byte and the generator's seed make 19, so the
// member lines start at data[19].
constexpr std::size_t kHeader = 1 + kStates + 1 + 1;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kHotspots = 2;
constexpr std::size_t kKeyFrames = 2;

// The order is part of the input format: entry i takes its value from data[1 + i], so pred reads
// data[1] and gone data[16]. The first kPlaces entries must stay the u32 ones, and Seeds spells
// the names again in its member lines.
constexpr std::array<fuzz::StateSpec, kStates> kState = {{{"pred", TVValueKind::U32},
                                                          {"omni_0", TVValueKind::U32},
                                                          {"omni_1", TVValueKind::U32},
                                                          {"omni_2", TVValueKind::U32},
                                                          {"omni_3", TVValueKind::U32},
                                                          {"empty", TVValueKind::U32},
                                                          {"last", TVValueKind::U32},
                                                          {"fall", TVValueKind::U32},
                                                          {"over", TVValueKind::Bool},
                                                          {"intro", TVValueKind::Bool},
                                                          {"back", TVValueKind::Bool},
                                                          {"arrived", TVValueKind::Bool},
                                                          {"first", TVValueKind::Bool},
                                                          {"joyride", TVValueKind::Bool},
                                                          {"won", TVValueKind::Bool},
                                                          {"gone", TVValueKind::Bool}}};

// The position in this list is the class number in the input. The bits of the enum in Seeds and
// its lines array follow the same order, so a class inserted in the middle shifts all three and
// changes what stored inputs select.
const auto& Makers()
{
    return fuzz::MakersOf<w2_z05_n040, w2_z05_n060, w2_z05_n080, w2_z05_n08x, w2_z05_n090, w2_z05_n110, w2_z05_n130,
                          w2_z05_n140, w2_z05_n150, w2_z05_n160, w2_z05_n170, w2_z05_n171>();
}

// Nests in range as often as far outside it.
void SetPlaces(TVScene& scene, const std::uint8_t* bytes)
{
    // A byte of 5 stays 5 and 127 becomes 7, while 200 becomes 0xC8C8C8C8 and 255 becomes
    // 0xFFFFFFFF, the largest product, which still fits the word. A variable whose cell was given
    // another type fails the kind check and keeps the value it has.
    for (std::size_t i = 0; i < kPlaces; ++i)
        if (auto* variable =
                dynamic_cast<TVStateVariable*>(scene.ResolvePath("global.state.g." + std::string(kState[i].name))))
            if (TVValue* cell = variable->Value(); cell != nullptr && cell->Kind() == TVValueKind::U32)
                cell->SetU32(bytes[i] < 128 ? bytes[i] & 7u : bytes[i] * 0x01010101u);
}

// Looks the panels up by name on each call and keeps no pointer between calls; a name that finds
// no video surface is skipped. Firing the event by hand stands in for the player turning towards
// the panel.
void SeeEveryPanel(TVScene& scene)
{
    for (std::size_t i = 0; i < kPanels; ++i)
        if (auto* panel = dynamic_cast<TVVideoSurface*>(fuzz::BehaviourNode::Find(scene, fuzz::Numbered("panel", i))))
            panel->InViewEvent().Fire(panel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Exactly 19 bytes pass, and the behaviour then gets an empty run of member lines.
    if (size < kHeader)
        return 0;
    // Declared first and so destroyed last: the registry, the input manager and the context below
    // refer to it or to its scene.
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVInputManager input;
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[1 + kStates]);
    // Has to follow AddStateGroup, since it finds the variables by path and changes their existing
    // cells.
    SetPlaces(scene, data + 1);
    node.random.Seed(data[kHeader - 1]);
    // The frame numbers reuse the first state bytes and run from -5 to 34, so negative ones occur:
    // a byte of 0 gives -5, and 255 gives 255 % 40 - 5 = 10.
    node.AddObjects(kPanels, kVideos, 0, kKeyFrames, [data](std::size_t i) { return data[1 + i] % 40 - 5; });
    for (std::size_t i = 0; i < kHotspots; ++i)
        node.Add(std::make_unique<TVHotspotNode>(node.events, &node.hierarchies, registry), fuzz::Numbered("hotspot", i));

    // Holds references and pointers to locals of this function, so the behaviour bound with it
    // must be gone before they are.
    const TVBehaviourContext context{
        .scene = scene, .clock = node.clock, .random = node.random, .cameras = &node.cameras, .input = &input};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    // As the loader activates: an invalid cast stops the call alone.
    for (int i = 0; i < 2; ++i)
        fuzz::Activate(*behaviour);
    // Start runs once, after both activations. An invalid cast ends just this call, and the frames
    // below still run.
    CallStoppingAtInvalidCast(behaviour->Name(), [&behaviour] { behaviour->Start(); });
    // The second round fires the in-view events again after six frames, when what the first round
    // started may still be under way.
    for (int i = 0; i < 2; ++i) {
        SeeEveryPanel(scene);
        node.Frames(6);
    }
    fuzz::DeactivateAndFree(behaviour);
    // Fires the same events with the behaviour freed: a subscription or timer it left behind would
    // now call into dead memory, which a run under a memory checker reports.
    SeeEveryPanel(scene);
    node.Frames(8);
    // Empties the node's lists while the registry handed to the hotspots still exists; the
    // registry is destroyed before the node is.
    scene.ClearLists(kSceneNodeListsBit);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // Each class's seed holds the lines it reads, so that the replay's
    // truncations and flips stay few.
    enum : unsigned {
        // Bit c stands for class c of Makers and for lines[c], so kN090 | kN110 is 0x30 and
        // selects lines[4] and lines[5].
        kN040 = 1u << 0, kN060 = 1u << 1, kN080 = 1u << 2, kN08x = 1u << 3, kN090 = 1u << 4, kN110 = 1u << 5,
        kN130 = 1u << 6, kN140 = 1u << 7, kN150 = 1u << 8, kN160 = 1u << 9, kN170 = 1u << 10, kN171 = 1u << 11,
        kIdlers = kN140 | kN150 | kN160 | kN170,
    };
    // One text per entry of Makers; the loop at the end indexes it by class number, so its size
    // must keep up with that list.
    std::array<testkit::MemberLines, 12> lines;
    const auto text = [&](unsigned classes, const std::string& member, const std::string& value) {
        for (std::size_t c = 0; c < lines.size(); ++c)
            if ((classes >> c) & 1u)
                lines[c].String(member, value);
    };
    // The modulo keeps each name within the objects the target creates, letting callers pass plain
    // offsets: video 7 of 6 becomes video 1.
    const auto object = [&](unsigned classes, const std::string& member, std::string_view kind, std::size_t i,
                            std::size_t count) { text(classes, member, node + fuzz::Numbered(kind, i % count)); };
    // Position i pairs with the variable omni_i in the loop below.
    constexpr std::string_view kOmniNests[] = {"m_posOmniName[eOmniA]", "m_posOmniName[eOmniB]",
                                               "m_posOmniName[eOmniC]", "m_posOmniName[eOmniD]"};
    for (std::size_t i = 0; i < 4; ++i) {
        text(kN080 | kN08x, std::string(kOmniNests[i]), state + fuzz::Numbered("omni", i));
        object(kN040, fuzz::Indexed("m_videoPred", i), "video", i, kVideos);
        object(kN080, fuzz::Indexed("m_panelOmniCine", i), "panel", i + 1, kPanels);
        object(kN080, fuzz::Indexed("m_videoOmniCine", i), "video", i + 2, kVideos);
        object(kN08x, fuzz::Indexed("m_panelOmni", i), "panel", i, kPanels);
        object(kN08x, fuzz::Indexed("m_videoOmni", i, i % 2), "video", i, kVideos);
        object(kIdlers, fuzz::Indexed("m_omni6_panel_state", i), "video", i, kVideos);
    }
    for (std::size_t p = 0; p < 5; ++p) {
        object(kN080, fuzz::Indexed("m_panelNid", p), "panel", p, kPanels);
        object(kN080, fuzz::Indexed("m_videoPredWait", p), "video", p, kVideos);
        object(kN080, fuzz::Indexed("m_videoPredWaitBreaker", p), "video", p + 1, kVideos);
        // Together with the next line this fills the moves from nest 1 to each nest and from each
        // nest to nest 4, nine of the 25 pairs. The tame seeds start pred at 1, so their first
        // move has a video. The pair (1, 4) gets two lines, video 1 when p is 1 and video 5 when p
        // is 4.
        object(kN080, fuzz::Indexed("m_videoPredMove", 1, p), "video", p + 1, kVideos);
        object(kN080, fuzz::Indexed("m_videoPredMove", p, 4), "video", p, kVideos);
        object(kN080, fuzz::Indexed("m_videoNidOpen", p, 0), "video", p, kVideos);
        for (std::size_t k = 0; k < 3; ++k)
            object(kN080, fuzz::Indexed("m_videoNidClose", p, k), "video", p + k + 1, kVideos);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        object(kN090 | kN110, fuzz::Indexed("m_mainagekey_panel", i), "panel", i, kPanels);
        object(kN090 | kN110, fuzz::Indexed("m_mainagekey_panel_state", i), "video", i, kVideos);
        object(kN090, fuzz::Indexed("m_mainagekey_panel_state_kf", i), "kf", i, kKeyFrames);
        object(kN090, fuzz::Indexed("m_omni02_panel_state", i), "video", i + 2, kVideos);
    }
    struct Named {
        unsigned classes;
        std::string_view member, kind;
        std::size_t index;
    };
    // The count follows from the kind, and any kind other than panel or video is wrapped by
    // kHotspots; a row of a new kind needs its own case there.
    for (const Named& n : std::initializer_list<Named>{
             {kN040 | kN080, "m_panelPred", "panel", 0},
             {kN080, "m_panelPlant", "panel", 1},
             {kN080, "m_videoPlantGrow", "video", 1},
             {kN080, "m_panelPredCine", "panel", 2},
             {kN080, "m_videoPredCine", "video", 2},
             {kN080, "m_videoPredFallLeft", "video", 3},
             {kN040, "m_h_to_w2_z05_n090", "hotspot", 0},
             {kN090, "m_hs_to_w2_z05_n100", "hotspot", 1},
             {kN160, "m_w2_z05_n170_hs", "hotspot", 0},
             {kN090, "m_omni02_panel", "panel", 3},
             {kN110, "m_omni00_panel", "panel", 4},
             {kN110, "m_omni00_panel_state", "video", 4},
             {kN130, "m_boussole_panel", "panel", 5},
             {kN130, "m_boussole_panel_video", "video", 5},
             {kIdlers, "m_omni6_panel", "panel", 2},
             {kN150, "m_omni_panel", "panel", 3},
             {kN150, "m_omni_panel_state", "video", 3},
             {kN170, "m_luminou_panel", "panel", 4},
             {kN170, "m_luminou_panel_texture", "video", 1},
             {kN170, "m_luminou_panel_texture_fin", "video", 2},
             {kN170, "m_transitionagekey_panel", "panel", 5},
             {kN170, "m_transitionagekey_panel_state", "video", 5},
             {kN170, "m_joyride_panel", "panel", 0},
             {kN170, "m_joyride_panel_state", "video", 0},
             {kN171, "m_luminouWin1_panel", "panel", 1},
             {kN171, "m_luminouWin1_panel_video", "video", 4},
         })
        object(n.classes, std::string(n.member), n.kind, n.index,
               n.kind == "panel" ? kPanels : n.kind == "video" ? kVideos : kHotspots);
    // The third column must be a name from kState. Classes may share a cell under different
    // members: pred is m_posPredName for 080 and m_lastPosPredName for 08x. The key frame
    // m_videoFruitLeftPred_kf is bound to the state variable fall, not to one of the node's key
    // frames.
    const std::initializer_list<std::tuple<unsigned, std::string_view, std::string_view>> variables = {
        {kN080, "m_posPredName", "pred"},
        {kN08x, "m_lastPosPredName", "pred"},
        {kN080, "m_posNoOmniName", "empty"},
        {kN080 | kN08x, "m_lastPosOmniShowName", "last"},
        {kN080, "m_videoFruitLeftPred_kf", "fall"},
        {kN040 | kN060 | kN080, "m_isComm2PuzzleFinishName", "over"},
        {kN060 | kN080, "m_isPredIntroPlayed", "intro"},
        {kN080, "m_isBackSubNodeName", "back"},
        {kN040 | kN060, "m_isPredArriveN40Name", "arrived"},
        {kN090, "m_firstTimeIn090_variable", "first"},
        {kN150 | kN160 | kN170, "m_finalJoyRideDone_variable", "joyride"},
        {kN150 | kN160 | kN170, "m_AgeKeyWinState", "won"},
        {kN170, "m_AgeKeyGoneState", "gone"},
    };
    for (const auto& [classes, member, variable] : variables)
        text(classes, std::string(member), state + std::string(variable));
    text(kN160, "m_layerDefault", node + "stranger");
    // A bare layer name without a path, unrelated to the state variable gone.
    text(kN160, "m_layerJoyrideGone", "gone");
    // The plain indices here and below are class numbers: 4 is 090, 5 is 110, 2 is 080 and 10 is
    // 170.
    lines[4].Integer("m_timePauseMin", "u32", 100).Integer("m_timePauseMax", "u32", 300);
    // The minimum lies above the maximum, so the seeds of both classes begin with an inverted
    // range.
    for (const std::size_t c : {4u, 5u})
        lines[c].Integer("m_timeComebackMin", "u32", 400).Integer("m_timeComebackMax", "u32", 0);
    lines[2].F32("m_cinePitch", 10.0f);
    lines[10].F32("m_minPitch", -20.0f).F32("m_maxPitch", 20.0f);

    std::vector<std::vector<std::byte>> seeds;
    // Two seeds for each class. In the tame state the omnis sit in nests 0, 4, 2 and 1 and empty
    // is 3, so the five nests are each used once.
    for (std::uint8_t which = 0; which < Makers().size(); ++which)
        for (const bool wild : {false, true}) {
            // The sample game's hunt (back from a close-up, the key won); or
            // nests far outside the five, two omnis in one nest, and
            // variables of another type.
            const std::array<std::uint8_t, kStates> tame = {1, 0, 4, 2, 1, 3, 4, 7, 0, 1, 1, 1, 1, 1, 1, 0};
            // SetPlaces turns 200 and 129 into 0xC8C8C8C8 and 0x81818181, while 5 and 6 pass
            // through unchanged, 6 being just past the last nest.
            const std::array<std::uint8_t, kStates> odd = {255, 5, 5, 200, 129, 6, 5, 255, 0, 1, 1, 0, 1, 0, 1, 1};
            // 0x82 has two bits set, so two of the first eight variables get cells of another
            // type, and SetPlaces leaves those alone.
            const auto header = fuzz::StateHeader<kHeader>(which, wild ? odd : tame, wild ? 0x82 : 0, wild ? 7 : 1);
            seeds.push_back(fuzz::SeedOf(header, lines[which].Text()));
        }
    return seeds;
}
