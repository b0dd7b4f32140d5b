/*
 * Works out which music should play after a jump by rebuilding the walk that would have led to the
 * node. UpdateMusicState reads the loader's previous and current node, has the holder keep or make
 * the handler of the new node's world, and gets from it a list of node names in walking order. The
 * handlers share BuildRoute and differ in the nodes they slip in through its hooks. The list is
 * then searched for a node with music, and entering the lake area on the way rotates four lake
 * variables. A handler remembers its last node between jumps, so each route starts where the one
 * before it ended.
 */
#include "game/interface/world_route_handlers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "core/loading/node_loader.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "core/services/shell_services.h"
#include "core/services/sound_services.h"
#include "game/kit/behaviour_context.h"

namespace vt {

namespace {

// Full paths for the scene's live variables. The saved game's variables are addressed by group and
// name instead, so the lake names below get their path prefix only when they are read live.
constexpr std::string_view kSeenDozivaz = "global.state.sound.seen_dozivaz";
constexpr std::string_view kBathysphere = "global.state.bathysphere_puzzle.bathysphere";
constexpr std::string_view kDavurLeftLab = "global.state.live_action_zazuvur.Davur_AsLeaveLab";
constexpr std::string_view kElectricityOn = "global.state.zazuvur_general.electricity_on";
constexpr std::string_view kZazuvurByDayEntry = "w5_z01_n010";
constexpr std::string_view kZazuvurGate = "w1_z06_n010";
constexpr std::string_view kZazuvurStart = "w1_z01_n090";
constexpr std::string_view kLab = "w5_z02_n030";
// Lies in world 6 but is put into world 5 routes; ReadRouteNode reads it as world 6, zone 6, node
// 11.
constexpr std::string_view kLabPassage = "w6_z06_n011";

// The four lake variables, by their names in group "sound".
constexpr std::array<std::string_view, 4> kLakeNames = {"lake1", "lake2", "lake3", "lake_all_play"};
// Vorer's zone 12 is entered by one of these nodes, the first of the route with music.
constexpr std::array<std::string_view, 4> kZone12Entries = {"w2_z12_n010", "w2_z12_n070", "w2_z12_n100",
                                                            "w2_z12_n170"};

using Lakes = std::array<bool, 4>;

// Null covers three cases: the path names nothing, the object is not a state variable, or the
// variable has no cell.
TVValue* LiveCell(const TVScene& scene, std::string_view path)
{
    auto* variable = dynamic_cast<TVStateVariable*>(scene.ResolvePath(path));
    return variable != nullptr ? variable->Value() : nullptr;
}

// "w2_z12_n070" gives "w2"; a shorter or empty name gives what there is. The result is a view into
// the caller's text and must not outlive it.
std::string_view WorldOf(std::string_view node)
{
    return node.substr(0, 2);
}

// True for an empty text, so callers must check the length first. The cast is needed because
// isdigit is undefined for negative char values.
bool Digits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Expects digits only. The callers pass at most three, so the value stays within 999.
int Number(std::string_view digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// Writes the lake and music variables of the saved game. The shell may be null, in which case both
// methods do nothing.
class SavedState {
public:
    explicit SavedState(TVShellServices* shell) : m_shell(shell) {}
    // Saved variable, then the live one; nothing without a saved game.
    void WriteBool(std::string_view group, std::string_view name, bool value) const
    {
        TVValue* saved = m_shell != nullptr ? m_shell->SavedVariable(group, name) : nullptr;
        if (saved == nullptr)
            return;
        // The saved cell must change before the apply step, which would otherwise carry the old
        // value to the live variable.
        saved->SetBool(value);
        m_shell->ApplySavedVariable(group, name);
    }
    // Brings the live variable back to the saved value without changing the saved one.
    void Apply(std::string_view group, std::string_view name) const
    {
        if (m_shell != nullptr && m_shell->SavedVariable(group, name) != nullptr)
            m_shell->ApplySavedVariable(group, name);
    }

private:
    TVShellServices* m_shell;
};

bool IsShortDemo(const TVShellServices* shell)
{
    return shell != nullptr && shell->Edition() == TVEdition::ShortDemo;
}

// Vizev: the nearest map is reached through its own node first.
class TWorldTransitionHandlerW3 final : public TWorldTransitionHandler {
public:
    explicit TWorldTransitionHandlerW3(const TVWorldRouteDeps& deps)
        : TWorldTransitionHandler(deps, "w3", "w3_z01_n010")
    {
    }

protected:
    void AppendMapEntry(const std::string& newMap, const std::string& oldMap, std::vector<std::string>& list) override
    {
        // Pushed directly and not through AppendEntry, so m_lastNode does not move to it: the path
        // is still searched from the entry in the settings, or from the old last node if there is
        // none.
        if (newMap != oldMap && newMap == "nearest")
            list.emplace_back("w3_z02_n500");
        TWorldTransitionHandler::AppendMapEntry(newMap, oldMap, list);
    }
};

// Vudurir: the workshop is entered and left by the bathysphere's nodes.
class TWorldTransitionHandlerW4 final : public TWorldTransitionHandler {
public:
    explicit TWorldTransitionHandlerW4(const TVWorldRouteDeps& deps)
        : TWorldTransitionHandler(deps, "w4", "w4_z01_n010")
    {
    }

protected:
    void AppendMapEntry(const std::string& newMap, const std::string& oldMap, std::vector<std::string>& list) override
    {
        // Read anew for each route, since the flag can change while the handler is kept. With it
        // set, going from "main" to "workshop" adds w4_z06_n290 and the path starts there; going
        // back adds w4_z06_n070. Other pairs of maps use the settings.
        const bool bathysphere = LiveBool(kBathysphere);
        if (newMap == oldMap)
            return;
        if (newMap == "workshop")
            AppendEntry(bathysphere ? "w4_z06_n290" : "w4_z06_n300", list);
        else if (newMap == "main" && oldMap == "workshop")
            AppendEntry(bathysphere ? "w4_z06_n070" : "w4_z06_n700", list);
        else
            TWorldTransitionHandler::AppendMapEntry(newMap, oldMap, list);
    }
};

// Zazuvur by day: the route into the world passes the lab's passage, and the
// lab once Davur has left it.
class TWorldTransitionHandlerW5 final : public TWorldTransitionHandler {
public:
    explicit TWorldTransitionHandlerW5(const TVWorldRouteDeps& deps)
        : TWorldTransitionHandler(deps, "w5", std::string(kZazuvurByDayEntry))
    {
    }

protected:
    // Whether or not the maps differ.
    void AppendMapEntry(const std::string& newMap, const std::string& oldMap, std::vector<std::string>& list) override
    {
        const TVNodeLoader* nodes = m_deps.context.nodes;
        // Without a loader both worlds read 0: the passage is still added, but the jump does not
        // count as a change of world below.
        const std::uint8_t previousWorld = nodes != nullptr ? nodes->Previous().world : 0;
        const std::uint8_t currentWorld = nodes != nullptr ? nodes->Current().world : 0;
        if (previousWorld != 5)
            list.emplace_back(kLabPassage);
        std::string entry = newMap != oldMap ? ReadSetting(newMap, oldMap) : std::string();
        const bool davurLeft = LiveBool(kDavurLeftLab);
        // Arriving from another world on map "all" replaces the entry from the settings. Coming
        // from world 1 after Davur has left, the list gains w6_z06_n011 and then w5_z02_n030, and
        // the path starts at the lab. In the other cases the lab is a mere stop before the entry
        // and does not become the last node.
        if (currentWorld != previousWorld && newMap == "all")
            entry = davurLeft ? std::string(kLab) : "w5_z01_n020";
        else if (davurLeft)
            list.emplace_back(kLab);
        AppendEntry(std::move(entry), list);
    }
    void AfterPath(std::vector<std::string>& list) override
    {
        // Handles the first lab in the list. The passage goes in front of it, so a search from the
        // route's end tries the lab before the passage.
        const auto lab = std::find(list.begin(), list.end(), kLab);
        if (lab != list.end() && LiveBool(kElectricityOn))
            list.insert(lab, std::string(kLabPassage));
    }
};

// Uses the base hooks as they are, so its map entries come from the settings alone; the lake rules
// are in UpdateMusicState.
class TWorldTransitionHandlerW2 final : public TWorldTransitionHandler {
public:
    explicit TWorldTransitionHandlerW2(const TVWorldRouteDeps& deps)
        : TWorldTransitionHandler(deps, "w2", "w2_z02_n010")
    {
    }
};

}  // namespace

bool ReadRouteNode(std::string_view name, TVRouteNode& node)
{
    // "w" world "_z" zone "_n" node: characters 2, 5-6 and 9-11 counted from 1.
    if (name.size() != 11 || name[0] != 'w' || name.substr(2, 2) != "_z" || name.substr(6, 2) != "_n" ||
        !Digits(name.substr(1, 1)) || !Digits(name.substr(4, 2)) || !Digits(name.substr(8, 3)))
        return false;
    // "w2_z04_n080" gives 2, 4 and 80. The largest values, 9, 99 and 999, fit their fields. A name
    // that fails the test above leaves the caller's node untouched.
    node.world = static_cast<std::uint8_t>(Number(name.substr(1, 1)));
    node.zone = static_cast<std::uint8_t>(Number(name.substr(4, 2)));
    node.node = static_cast<std::uint16_t>(Number(name.substr(8, 3)));
    return true;
}

// --- the handlers ------------------------------------------------------------

TWorldTransitionHandler::TWorldTransitionHandler(const TVWorldRouteDeps& deps, std::string_view prefix,
                                                 std::string lastNode)
    : m_deps(deps), m_lastNode(std::move(lastNode))
{
    LoadSettings(deps.files, prefix);
}

TWorldTransitionHandler::~TWorldTransitionHandler() = default;

bool TWorldTransitionHandler::LiveBool(std::string_view path) const
{
    return GetBoolValue(LiveCell(m_deps.context.scene, path));
}

// Moving m_lastNode here is what makes BuildRoute search its path from the entry. An empty entry,
// as when no setting applies, leaves both the list and the last node alone.
void TWorldTransitionHandler::AppendEntry(std::string entry, std::vector<std::string>& list)
{
    if (entry.empty())
        return;
    list.push_back(entry);
    m_lastNode = std::move(entry);
}

void TWorldTransitionHandler::AppendMapEntry(const std::string& newMap, const std::string& oldMap,
                                             std::vector<std::string>& list)
{
    if (newMap != oldMap)
        AppendEntry(ReadSetting(newMap, oldMap), list);
}

void TWorldTransitionHandler::BuildRoute(std::string_view newNode, std::vector<std::string>& list)
{
    // The old map must be taken from the last node now, because AppendMapEntry may move m_lastNode
    // to another node.
    const std::string oldMap = FindMapName(m_lastNode);
    LoadNodeMap(m_deps.files, newNode);
    const std::string newMap = CurrentMapName();
    BeforeLastNode(list);
    list.push_back(m_lastNode);
    AppendMapEntry(newMap, oldMap, list);
    FindPath(m_lastNode, newNode, false, list);
    // Runs before the new node is appended, so a hook that searches the list does not find the
    // destination through that last entry.
    AfterPath(list);
    m_lastNode = std::string(newNode);
    list.push_back(m_lastNode);
}

TWorldTransitionHandlerW1::TWorldTransitionHandlerW1(const TVWorldRouteDeps& deps, std::string_view previousWorld)
    : TWorldTransitionHandler(deps, "w1", {}), TVEventTarget(&deps.context.scene.Events())
{
    // Without a saved game the variable is bound to nothing: no watch, read as false.
    const bool gameLoaded = deps.shell != nullptr && deps.shell->IsGameLoaded();
    TVBase* seen = gameLoaded ? deps.context.scene.ResolvePath(kSeenDozivaz) : nullptr;
    auto* variable = dynamic_cast<TVStateVariable*>(seen);
    // A variable without a cell is left unbound and reads as false. The short demo binds it but
    // does not listen, so m_reEntry stays false there.
    if (variable != nullptr && variable->Value() != nullptr) {
        m_seenDozivaz.Reset(variable);
        if (!IsShortDemo(deps.shell))
            variable->Value()->AddChangeHandler<&TWorldTransitionHandlerW1::OnSeenDozivazChanged>(this);
    }
    // Has to come after the binding, because InitialLastNode may read SeenDozivaz. This is why the
    // base is given an empty last node.
    m_lastNode = InitialLastNode(previousWorld);
}

bool TWorldTransitionHandlerW1::SeenDozivaz() const
{
    const auto* variable = static_cast<const TVStateVariable*>(m_seenDozivaz.Get());
    return variable != nullptr && GetBoolValue(variable->Value());
}

// Picks the node where a new handler's first route starts. Worlds 2 and 3 lead to the gate and
// world 4 to its own node; for other worlds, or an empty name, the seen flag decides between gate
// and start.
std::string TWorldTransitionHandlerW1::InitialLastNode(std::string_view previousWorld)
{
    if (previousWorld == "w4")
        return "w1_z03_n060";
    if (previousWorld == "w2" || previousWorld == "w3")
        return std::string(kZazuvurGate);
    return SeenDozivaz() && !IsShortDemo(m_deps.shell) ? std::string(kZazuvurGate) : std::string(kZazuvurStart);
}

// Just notes the change; the value is read when the next route is built, so several changes before
// it cause a single re-entry.
void TWorldTransitionHandlerW1::OnSeenDozivazChanged(TVValue* /*cell*/, std::uint32_t /*tag*/)
{
    m_reEntry = true;
}

void TWorldTransitionHandlerW1::BeforeLastNode(std::vector<std::string>& list)
{
    if (!m_reEntry)
        return;
    // Goes in front of the last node without replacing it, so the path search is unaffected. The
    // start node is used if the variable has gone back to false.
    list.emplace_back(SeenDozivaz() ? kZazuvurGate : kZazuvurStart);
    m_reEntry = false;
}

// --- the holder ---------------------------------------------------------------

TVWorldHandlerHolder::TVWorldHandlerHolder(TVWorldRouteDeps deps) : m_deps(std::move(deps)) {}

// Members die in reverse order, so the current handler goes before m_deps, to which it holds a
// reference.
TVWorldHandlerHolder::~TVWorldHandlerHolder() = default;

// The new node's world picks the class, and the previous world matters to world 1 alone. Other
// worlds give null, which leaves the route empty.
std::unique_ptr<TWorldTransitionHandler> TVWorldHandlerHolder::MakeHandler(std::string_view previousNode,
                                                                          std::string_view newNode) const
{
    const std::string_view world = WorldOf(newNode);
    if (world == "w1")
        return std::make_unique<TWorldTransitionHandlerW1>(m_deps, WorldOf(previousNode));
    if (world == "w2")
        return std::make_unique<TWorldTransitionHandlerW2>(m_deps);
    if (world == "w3")
        return std::make_unique<TWorldTransitionHandlerW3>(m_deps);
    if (world == "w4")
        return std::make_unique<TWorldTransitionHandlerW4>(m_deps);
    if (world == "w5")
        return std::make_unique<TWorldTransitionHandlerW5>(m_deps);
    return nullptr;
}

void TVWorldHandlerHolder::OnWorldChanged(std::string_view previousNode, std::string_view newNode,
                                          std::vector<std::string>& list)
{
    // A first jump within the world shown has no handler yet: it is made as
    // on a world change.
    const bool keep = m_current != nullptr && WorldOf(previousNode) == WorldOf(newNode) &&
                      previousNode != kZazuvurByDayEntry;
    if (!keep) {
        // The old handler is destroyed before its successor is built, so two world 1 handlers
        // never listen to the variable at once. A remade handler starts from its initial last
        // node.
        m_current.reset();
        m_current = MakeHandler(previousNode, newNode);
    }
    if (m_current != nullptr)
        m_current->BuildRoute(newNode, list);
}

void TVWorldHandlerHolder::UpdateMusicState()
{
    const TVNodeLoader* nodes = m_deps.context.nodes;
    TVSoundServices* music = m_deps.context.sound;
    if (nodes == nullptr)
        return;
    const TVNodeLocation previous = nodes->Previous();
    const TVNodeLocation current = nodes->Current();

    // Noted before the early returns below, so a jump from the lake into world 6 counts too. The
    // flag stays set until ResetFlag.
    if (previous.world == 2 && (previous.zone == 6 || (previous.zone == 4 && (previous.node == 80 || previous.node == 81))))
        m_lakeVisit = true;
    if (current.world == 6) {
        if (music != nullptr)
            music->SelectMusic();
        return;
    }
    // No route is built here, so a kept handler's last node would fall behind. OnWorldChanged
    // therefore makes a new handler when this is the previous node.
    if (nodes->CurrentNodeName() == kZazuvurByDayEntry) {
        if (music != nullptr)
            music->SelectMusicFor({6, 6, 0});
        return;
    }

    std::vector<std::string> list;
    OnWorldChanged(nodes->PreviousNodeName(), nodes->CurrentNodeName(), list);

    const SavedState saved(m_deps.shell);
    const TVScene& scene = m_deps.context.scene;
    auto hasMusic = [music](const TVRouteNode& n) {
        return music != nullptr && music->HasMusicFor({n.world, n.zone, n.node});
    };

    std::optional<TVRouteNode> chosen;
    bool lakeEntry = false;
    Lakes remembered{};
    // Entering zone 12 from outside takes the first entry node in walking order that has music. A
    // jump within the zone, as from node 70 to node 100, goes to the other branch.
    if (current.world == 2 && current.zone == 12 && !(previous.world == 2 && previous.zone == 12)) {
        saved.WriteBool("sound", "update_music", true);
        for (const std::string& entry : list) {
            TVRouteNode n;
            if (std::find(kZone12Entries.begin(), kZone12Entries.end(), entry) != kZone12Entries.end() &&
                ReadRouteNode(entry, n) && hasMusic(n)) {
                chosen = n;
                break;
            }
        }
    } else {
        auto readLakes = [&scene] {
            Lakes lakes{};
            for (std::size_t i = 0; i < kLakeNames.size(); ++i)
                lakes[i] = GetBoolValue(LiveCell(scene, "global.state.sound." + std::string(kLakeNames[i])));
            return lakes;
        };
        auto writeLakes = [&saved](const Lakes& lakes) {
            for (std::size_t i = 0; i < kLakeNames.size(); ++i)
                saved.WriteBool("sound", kLakeNames[i], lakes[i]);
        };
        // Searched from the end, so the node with music nearest the destination wins. Names of
        // another form are skipped.
        for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
            TVRouteNode n;
            if (!ReadRouteNode(*entry, n))
                continue;
            // From w2_z04_n010 this is true; from w2_z04_n080, or from zones 5 and 6, it is false.
            const bool notFromNearLake = previous.world != 2 || (previous.zone != 4 && previous.zone != 5 && previous.zone != 6) ||
                                         (previous.zone == 4 && previous.node != 80 && previous.node != 81);
            // The two cases exclude each other: the first needs a previous node in zone 5, for
            // which notFromNearLake is false.
            lakeEntry = (n.world == 2 && n.zone == 6 && n.node == 70 && previous.world == 2 && previous.zone == 5) ||
                        (n.world == 2 && n.zone == 4 && n.node == 80 && notFromNearLake);
            if (lakeEntry) {
                // After a lake visit the live values are first reset from the saved game, so the
                // rotation starts from what was saved.
                if (m_lakeVisit)
                    for (std::string_view name : kLakeNames)
                        saved.Apply("sound", name);
                remembered = readLakes();
                Lakes lakes = remembered;
                // One step per lake entry. From true, true, true, false the entries give false,
                // true, true, false, then false, false, true, false, then false, false, false,
                // true. From then on a draw silences one lake: drawing 1 gives true, false, true,
                // true. Four false values stay as they are.
                if (lakes[3]) {
                    const std::uint32_t quiet = m_deps.draw ? m_deps.draw(3) : m_deps.context.random.Next(3);
                    lakes = {quiet != 0, quiet != 1, quiet != 2, lakes[3]};
                } else if (lakes[0]) {
                    lakes[0] = false;
                } else if (lakes[1]) {
                    lakes[1] = false;
                } else if (lakes[2]) {
                    lakes[2] = false;
                    lakes[3] = true;
                }
                writeLakes(lakes);
            }
            // The rotated values are already written when this is asked. A hit ends the search and
            // keeps them for now; a miss puts the remembered ones back before an earlier node is
            // tried.
            if (hasMusic(n)) {
                chosen = n;
                break;
            }
            if (lakeEntry)
                writeLakes(remembered);
        }
        // Once the lake has been visited the rotation serves the search alone, and the variables
        // end as they were before it.
        if (lakeEntry && m_lakeVisit)
            writeLakes(remembered);
    }
    // If no node on the route has music, the player gets no request.
    if (chosen && music != nullptr)
        music->SelectMusicFor({chosen->world, chosen->zone, chosen->node});
}

}  // namespace vt
