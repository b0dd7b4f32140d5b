// Serves the keys "w3_sc_locks", "w3_sc_subnodes" and "w3_sc_figurines".
#include "game/ages/vizev/cell_locks_figurines.h"

#include <array>
#include <optional>
#include <string>

#include "core/log.h"
#include "core/object/state_variable.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"
#include "render/frame/drawable.h"
#include "render/render_procedures.h"
#include "render/video/animated_texture.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// The shake and unlock tables the lines give the locks, (rows, values a row).
struct UnusedTable {
    std::string_view member;
    // A count of 1 marks a table with a single index; BindUnusedTables reads it as a flat array
    // and the others as rows by columns.
    std::size_t rows;
    std::size_t columns;
};
constexpr UnusedTable kLockTables[] = {
    {"m_rocShake1", 18, 3},  {"m_rubyShake1", 13, 3}, {"m_quartzShake1", 13, 3}, {"m_rocShake2", 6, 3},
    {"m_naraShake1", 6, 3},  {"m_rubyShake2", 5, 3},  {"m_quartzShake2", 5, 3},  {"m_naraShake2", 3, 3},
    {"m_rubyUnlock", 1, 3},  {"m_rocUnlock", 1, 3},   {"m_quartzUnlock", 1, 3},  {"m_naraUnlock", 1, 3},
};

// Null when the context carries no store. Both callers cope with that: Stop then publishes
// nothing, and OnStopped takes the lock's state as 0.
TVCellLockTable* LockTableOf(const TVBehaviourContext& context)
{
    return context.store != nullptr ? &context.store->Get<TVCellLockTable>() : nullptr;
}

// The segment a state selects: from key frame `from` to `from + 1`; none
// for a state that selects none.
std::optional<std::size_t> SegmentStart(std::uint8_t state)
{
    // The enum has a fixed underlying type, so casting a byte it does not name, such as 0 or 3, is
    // well defined; it matches no case and selects no segment. State 4 gives 2.
    switch (static_cast<TVCellLockState>(state)) {
    case TVCellLockState::First: return 0;
    case TVCellLockState::Second: return 1;
    case TVCellLockState::Resuming: return 2;
    }
    return std::nullopt;
}

}  // namespace

// --- w3_sc_locks ---

w3_sc_locks::w3_sc_locks(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
}

void w3_sc_locks::BindMembers()
{
    m_lockStateVariable = BindArray("m_lock_state_variable", kCellLocks);
    m_lockCurrentFrameVariable = BindArray("m_lock_current_frame_variable", kCellLocks);
    m_lockPanel = BindArray("m_lock_panel", kCellLocks);
    m_lockPanelState = BindArray("m_lock_panel_state", kCellLocks);
    // The list is flat: key frame k of lock i is at i * kKeyFrames + k, so key frame 1 of lock 2
    // is entry 9.
    m_lockPanelStateKf = BindArray2D("m_lock_panel_state_kf", kCellLocks, kKeyFrames);
    BindUnused({"m_last_affected_material_variable"});
    BindUnusedTables();
}

void w3_sc_locks::BindUnusedTables()
{
    // Emptied first because the loop appends; binding twice would otherwise store the tables
    // twice. One pass leaves 73 rows of 3, 219 floats.
    m_unusedTables.clear();
    for (const UnusedTable& table : kLockTables) {
        std::vector<float> values(table.rows * table.columns);
        if (table.rows == 1)
            ReadArray<float>(values, table.member);
        else
            ReadArray2D<float>(values, table.rows, table.columns, table.member);
        m_unusedTables.insert(m_unusedTables.end(), values.begin(), values.end());
    }
}

void w3_sc_locks::Start()
{
    for (std::size_t i = 0; i < kCellLocks; ++i) {
        const std::uint32_t resume = KeyFrame(*m_lockCurrentFrameVariable[i]);
        // Kept for Stop, which publishes this reading. A change to the variable while the node is
        // shown reaches the table only after another Start and Stop.
        m_states[i] = static_cast<std::uint8_t>(ReadState(*m_lockStateVariable[i], TVValueKind::U8));
        Show(*m_lockPanel[i], *m_lockPanelState[i]);
        TVBase* video = m_lockPanelState[i]->Resolve();
        switch (static_cast<TVCellLockState>(m_states[i])) {
        case TVCellLockState::First:
        case TVCellLockState::Second: {
            // The same start as SegmentStart gives: state 1 begins at key frame 0, state 2 at key
            // frame 1. For lock 3 in state 2 the entry is 3 * 4 + 1 = 13.
            const std::size_t from = m_states[i] == 1 ? 0 : 1;
            VideoPlayFromVariable(video, As<TVStateVariable>(*m_lockPanelStateKf[i * kKeyFrames + from]));
            break;
        }
        case TVCellLockState::Resuming:
            // From the frame the lock stopped at, not from the range start.
            VideoSetFrame(video, resume);
            VideoPlayOrResume(video, true);
            break;
        }
    }
}

void w3_sc_locks::Stop()
{
    // Copies the four states at once, zeros included, so a lock that went back to 0 also clears
    // its old entry. The sub-nodes read this in OnStopped.
    if (TVCellLockTable* table = LockTableOf(m_context))
        table->states = m_states;
}

// Called by w3_sc_manager when it turns the cell on or off. The videos and m_states are left as
// they are.
void w3_sc_locks::ShowLockPanels(bool visible) const
{
    for (const std::unique_ptr<TVBaseRef>& panel : m_lockPanel)
        GeometrySetVisibility(As<TVDrawable>(*panel), visible);
}

// --- w3_sc_subnodes ---

w3_sc_subnodes::w3_sc_subnodes(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

// The stop handlers were given a plain pointer to this object, so they have to go before it does.
// If BindMembers has not run, m_lockPanelState is null and the shared list is empty.
w3_sc_subnodes::~w3_sc_subnodes()
{
    if (m_lockPanelState)
        Unsubscribe(*m_lockPanelState);
    for (const std::unique_ptr<TVBaseRef>& texture : m_sharedLockPanelState)
        Unsubscribe(*texture);
}

void w3_sc_subnodes::BindMembers()
{
    m_thisMaterial = MemberOr<std::uint8_t>("m_this_material", 0);
    m_lockPanel = Bind("m_lock_panel");
    m_lockPanelState = Bind("m_lock_panel_state");
    m_lockPanelStateKf = BindArray("m_lock_panel_state_kf", kKeyFrames);
    m_lockStateVariable = BindArray("m_lock_state_variable", kCellLocks);
    m_lockCurrentFrameVariable = BindArray("m_lock_current_frame_variable", kCellLocks);
    m_sharedLockPanel = BindArray("m_shared_lock_panel", kCellLocks);
    m_sharedLockPanelState = BindArray("m_shared_lock_panel_state", kCellLocks);
    m_sharedLockPanelStateKf = BindArray2D("m_shared_lock_panel_state_kf", kCellLocks, kKeyFrames);
    BindUnused({"m_last_affected_material_variable"});
    ReadUnusedNumberArray("m_lock_last_frame", kCellLocks);
    ReadUnusedNumberArray("m_lock_tourne_frame", kCellLocks);

    // The tag is the lock's index, which OnStopped gets back: with m_thisMaterial 2 the own
    // texture has tag 2 and the shared ones 0, 1 and 3. From 4 up IsOwn holds for no lock, so the
    // loop below takes all four.
    if (HasOwnLock())
        Subscribe(*m_lockPanelState, m_thisMaterial);
    else
        TVLog::WarningLine(Name() + ": \"m_this_material\" is " + std::to_string(m_thisMaterial) +
                           ", no lock; the sub-node shows all four locks as shared views");
    for (std::size_t i = 0; i < kCellLocks; ++i)
        if (!IsOwn(i))
            Subscribe(*m_sharedLockPanelState[i], static_cast<std::uint32_t>(i));
}

void w3_sc_subnodes::Subscribe(TVBaseRef& texture, std::uint32_t tag)
{
    // Only an animated texture signals its stop.
    if (texture.Resolve() == nullptr) {
        // The warning is for a path that leads to nothing. An object that exists but is no
        // animated texture is passed over without a message.
        TVLog::WarningLine(Name() + ": \"" + texture.Name() + "\" names no lock animation; lock " +
                           std::to_string(tag) + " does not loop");
        return;
    }
    if (auto* animated = As<TVAnimatedTexture>(texture))
        animated->AddStopHandler<&w3_sc_subnodes::OnStopped>(this, tag);
}

void w3_sc_subnodes::Unsubscribe(TVBaseRef& texture)
{
    // The reference forgets a texture freed before us, whose handlers went
    // with it.
    if (auto* animated = dynamic_cast<TVAnimatedTexture*>(texture.Cached()))
        animated->RemoveStopHandler<&w3_sc_subnodes::OnStopped>(this);
}

void w3_sc_subnodes::Start()
{
    Show(*m_lockPanel, *m_lockPanelState);
    AtlasNodeSetLayerIndex(As<TVDrawable>(*m_lockPanel), kOwnLockGroup);
    TVBase* own = m_lockPanelState->Resolve();
    BaseVideoSetFPS(own, kFps);

    std::array<std::uint32_t, kCellLocks> resume{};
    for (std::size_t i = 0; i < kCellLocks; ++i) {
        m_states[i] = static_cast<std::uint8_t>(ReadState(*m_lockStateVariable[i], TVValueKind::U8));
        resume[i] = KeyFrame(*m_lockCurrentFrameVariable[i]);
        // Skipped after the two reads above, not before: the own lock plays after the loop and
        // needs its state and frame then.
        if (IsOwn(i))
            continue;
        TVBase* shared = m_sharedLockPanelState[i]->Resolve();
        BaseVideoSetFPS(shared, kFps);
        PlaySegment(shared, m_sharedLockPanelStateKf, i * kKeyFrames, m_states[i], resume[i]);
    }
    // The own key frames are a single row, so its first entry is 0. HasOwnLock also keeps
    // m_thisMaterial within the two arrays of four.
    if (HasOwnLock())
        PlaySegment(own, m_lockPanelStateKf, 0, m_states[m_thisMaterial], resume[m_thisMaterial]);
}

// `first` is where the lock's row starts in `keyFrames`. Shared lock 1 in state 2 has first 4 and
// from 1, so it goes to the frame in entry 5 and plays to the one in entry 6. In state 4 it goes
// to `resume` and plays to entry 7.
void w3_sc_subnodes::PlaySegment(TVBase* video, const RefList& keyFrames, std::size_t first, std::uint8_t state,
                                 std::uint32_t resume) const
{
    const std::optional<std::size_t> from = SegmentStart(state);
    if (!from)
        return;
    const bool resuming = static_cast<TVCellLockState>(state) == TVCellLockState::Resuming;
    BaseVideoGotoFrame(video, resuming ? resume : KeyFrame(*keyFrames[first + *from]));
    VideoPlayToFrame(video, KeyFrame(*keyFrames[first + *from + 1]));
}

// Repeats a segment after its first pass. A resuming lock starts here from key frame 2, so its
// saved frame counts for the first pass alone.
void w3_sc_subnodes::PlayLoop(TVBase* video, const RefList& keyFrames, std::size_t first, std::uint8_t state) const
{
    const std::optional<std::size_t> from = SegmentStart(state);
    if (!from)
        return;
    BaseVideoGotoFrame(video, KeyFrame(*keyFrames[first + *from]));
    VideoPlayToFrame(video, KeyFrame(*keyFrames[first + *from + 1]));
}

// Reaching the end frame leads here, and PlayLoop sends the video round again; a state without a
// segment ends the loop. A shared view keeps the state Start read.
void w3_sc_subnodes::OnStopped(TVBase*, std::uint32_t lock)
{
    if (lock >= kCellLocks)
        return;
    if (!IsOwn(lock)) {
        PlayLoop(m_sharedLockPanelState[lock]->Resolve(), m_sharedLockPanelStateKf, lock * kKeyFrames,
                 m_states[lock]);
        return;
    }
    // From the second loop on the own lock follows what the cell published.
    const TVCellLockTable* table = LockTableOf(m_context);
    // If Start read 1 and the cell published 2, the first pass runs key frames 0 to 1 and the
    // later ones 1 to 2. With no table, or an entry still at 0, the own animation ends after its
    // first pass.
    m_states[lock] = table != nullptr ? table->states[lock] : 0;
    PlayLoop(m_lockPanelState->Resolve(), m_lockPanelStateKf, 0, m_states[lock]);
}

// --- w3_sc_figurines ---

w3_sc_figurines::w3_sc_figurines(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_sc_figurines::BindMembers()
{
    m_isBacAtNaraVariable = Bind("m_is_bac_at_nara_variable");
    m_statueInContainerVariable = BindArray("m_statue_in_container_variable", 2);
    m_naraRocIsBrokenVariable = Bind("m_nara_roc_is_broken_variable");
    m_figurinesHautPanel = BindArray("m_figurines_haut_panel", 2);
    m_figurinesHautPanelState = BindArray("m_figurines_haut_panel_state", 4);
    m_figurinesBasPanel = BindArray("m_figurines_bas_panel", 2);
    m_figurinesBasPanelState = BindArray2D("m_figurines_bas_panel_state", 2, 2);
    m_bacLight = BindArray("m_bac_light", kLights);
    m_statueInBacLight = BindArray("m_statue_in_bac_light", kLights);
    // Both lists grow by push_back, so they are emptied in case of a second binding. Their entries
    // must stay in step, as Start pairs them by index.
    m_flashPanel.clear();
    m_flashPanelState.clear();
    for (std::string_view flash : {"m_flash_d_roche_explosion_panel", "m_flash_d_sans_roche_panel",
                                   "m_flash_g_avec_roche_panel", "m_flash_g_sans_roche_panel"}) {
        m_flashPanel.push_back(Bind(flash));
        m_flashPanelState.push_back(Bind(std::string(flash) + "_state"));
    }
    m_naraPanel = Bind("m_nara_panel");
    m_naraPanelState = Bind("m_nara_panel_state");
    m_delayBeforeFlash = MemberOr<std::int32_t>("m_delay_before_flash", 0);
}

bool w3_sc_figurines::Flag(TVBaseRef& variable) const
{
    return ReadState(variable, TVValueKind::Bool) != 0;
}

void w3_sc_figurines::Start()
{
    Show(*m_figurinesHautPanel[0], *m_figurinesHautPanelState[2]);
    Show(*m_figurinesHautPanel[1], *m_figurinesHautPanelState[3]);
    for (std::size_t i = 0; i < m_flashPanel.size(); ++i)
        Show(*m_flashPanel[i], *m_flashPanelState[i]);
    for (const std::unique_ptr<TVBaseRef>& panel : m_figurinesBasPanel)
        SetVisible(*panel, false);
    // Hidden after Show has given them their textures, so they end this method hidden whatever
    // Show does to visibility.
    for (const std::unique_ptr<TVBaseRef>& panel : m_flashPanel)
        SetVisible(*panel, false);
    Show(*m_naraPanel, *m_naraPanelState);
    if (Flag(*m_naraRocIsBrokenVariable))
        SetVisible(*m_naraPanel, false);
    RefreshLights();
}

// Showing does not mean lighting everything: the lights are worked out again from the variables,
// and with the Nara rock broken they stay off.
void w3_sc_figurines::ShowLights(bool visible) const
{
    if (visible)
        RefreshLights();
    else
        HideLights();
}

// Away from the Nara with a statue in place 1 alone, the container lights are on, on, off and the
// statue lights off, on, off. At the Nara with place 0 alone filled, both rows are off, on, on.
w3_sc_figurines::Lights w3_sc_figurines::LightsFor(bool atNara, bool statueInPlace0, bool statueInPlace1)
{
    Lights lights;
    lights.container = {!atNara, true, atNara};
    // The third statue light follows place 0, as the game's table has it.
    lights.statue = {!atNara && statueInPlace0, (atNara && statueInPlace0) || (!atNara && statueInPlace1),
                     atNara && statueInPlace0};
    return lights;
}

// Reads the variables afresh on each call and sets each light on or off, so nothing has to be
// hidden first.
void w3_sc_figurines::RefreshLights() const
{
    if (Flag(*m_naraRocIsBrokenVariable)) {
        HideLights();
        return;
    }
    const Lights lights = LightsFor(Flag(*m_isBacAtNaraVariable), Flag(*m_statueInContainerVariable[0]),
                                    Flag(*m_statueInContainerVariable[1]));
    for (std::size_t i = 0; i < kLights; ++i) {
        SetVisible(*m_bacLight[i], lights.container[i]);
        SetVisible(*m_statueInBacLight[i], lights.statue[i]);
    }
}

void w3_sc_figurines::HideLights() const
{
    for (std::size_t i = 0; i < kLights; ++i) {
        SetVisible(*m_bacLight[i], false);
        SetVisible(*m_statueInBacLight[i], false);
    }
}

}  // namespace vt
