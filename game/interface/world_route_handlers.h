#pragma once
// The music a jump load leaves playing ("Change", a new or an opened game):
// the player did not walk to the node, yet the music must be what walking
// there would have left. TVWorldHandlerHolder builds the route from the
// previous node to the new one through the world's node maps, applies Vorer's
// lake-sound rotation on the way and asks the music player for the nearest
// node of the route that has music. The node loader reaches it through the
// interface's seam (UpdateMusicState); the new and open flows clear its
// lake-visit flag.
//
// Game state is written the game's one way: the saved game's variable, then
// ApplyToGame into the live one. Without a saved game nothing is written and
// the music is still selected.
//
// Everything here runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/loading/world_map.h"
#include "core/object/event.h"
#include "core/object/watch_ptr.h"

namespace vt {

class TM4BFileSystem;
class TVShellServices;
class TVValue;
struct TVBehaviourContext;

// What the holder works with; nothing is owned and everything outlives it.
struct TVWorldRouteDeps {
    // The scene's live variables, the loader's current and previous node, the
    // music (the sound seam) and the program's generator.
    const TVBehaviourContext& context;
    const TM4BFileSystem& files;
    // The edition and the saved game's variables; null: the full edition and
    // no saved game.
    TVShellServices* shell = nullptr;
    // A number below the bound; null: the program's generator.
    std::function<std::uint32_t(std::uint32_t bound)> draw;
};

// One world's route builder over its node maps and settings.
class TWorldTransitionHandler : public TVWorldMap {
public:
    TWorldTransitionHandler(const TVWorldRouteDeps& deps, std::string_view prefix, std::string lastNode);
    virtual ~TWorldTransitionHandler();
    TWorldTransitionHandler(const TWorldTransitionHandler&) = delete;
    TWorldTransitionHandler& operator=(const TWorldTransitionHandler&) = delete;

    // Appends the route from the last node to `newNode`; the last name
    // appended is always `newNode`, which becomes the last node.
    void BuildRoute(std::string_view newNode, std::vector<std::string>& list);
    const std::string& LastNode() const { return m_lastNode; }

protected:
    // The route's entry where the maps change (the setting of the new map's
    // section under the old map's key), nothing where they do not; the
    // world's variants replace it.
    virtual void AppendMapEntry(const std::string& newMap, const std::string& oldMap, std::vector<std::string>& list);
    // Before the last node is appended, and after the path.
    virtual void BeforeLastNode(std::vector<std::string>& /*list*/) {}
    virtual void AfterPath(std::vector<std::string>& /*list*/) {}
    // A non-empty entry joins the route and the route goes on from it.
    void AppendEntry(std::string entry, std::vector<std::string>& list);
    bool LiveBool(std::string_view path) const;

    const TVWorldRouteDeps& m_deps;
    std::string m_lastNode;
};

// The Zazuvur handler also watches "sound.seen_dozivaz": every change of it
// makes the next route re-enter Zazuvur by its gate. The variable is held by
// a watch, so a variable freed by an edition switch reads false; the handler
// is an event target, so it leaves the variable's change event as it dies.
class TWorldTransitionHandlerW1 final : public TWorldTransitionHandler, public TVEventTarget {
public:
    // `previousWorld`: the first two characters of the previous node's name.
    TWorldTransitionHandlerW1(const TVWorldRouteDeps& deps, std::string_view previousWorld);
    bool ReEntry() const { return m_reEntry; }

protected:
    void BeforeLastNode(std::vector<std::string>& list) override;

private:
    void OnSeenDozivazChanged(TVValue* cell, std::uint32_t tag);
    bool SeenDozivaz() const;
    std::string InitialLastNode(std::string_view previousWorld);

    TVWatchPtr m_seenDozivaz;
    bool m_reEntry = false;
};

class TVWorldHandlerHolder {
public:
    explicit TVWorldHandlerHolder(TVWorldRouteDeps deps);
    ~TVWorldHandlerHolder();
    TVWorldHandlerHolder(const TVWorldHandlerHolder&) = delete;
    TVWorldHandlerHolder& operator=(const TVWorldHandlerHolder&) = delete;

    // The music for the node the loader has just made current.
    void UpdateMusicState();
    // Keeps or replaces the current handler and lets it append the route.
    void OnWorldChanged(std::string_view previousNode, std::string_view newNode, std::vector<std::string>& list);
    void ResetFlag() { m_lakeVisit = false; }

    bool LakeVisit() const { return m_lakeVisit; }
    // Null at start and after a world without a handler.
    const TWorldTransitionHandler* CurrentHandler() const { return m_current.get(); }

private:
    std::unique_ptr<TWorldTransitionHandler> MakeHandler(std::string_view previousNode, std::string_view newNode) const;

    TVWorldRouteDeps m_deps;
    std::unique_ptr<TWorldTransitionHandler> m_current;
    bool m_lakeVisit = false;
};

// The world, zone and node of a node name ("w2_z04_n080"); false for a text
// of another form.
struct TVRouteNode {
    std::uint8_t world = 0;
    std::uint8_t zone = 0;
    std::uint16_t node = 0;
};
bool ReadRouteNode(std::string_view name, TVRouteNode& node);

}  // namespace vt
