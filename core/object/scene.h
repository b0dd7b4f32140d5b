#pragma once
// TVScene: the container of every live engine object (the current node's, the
// objects shared by all nodes, the global ones), their per-frame update, the
// three events on which behaviours hang their start, per-frame and stop work,
// and the resolver of dotted object paths ("global.music.x", "shared.sound.rain",
// "w4_z06_n260.panel").
//
// The scene is a plain instance owned by the program's services (or a test);
// what it needs of higher layers (the sound manager's lookups, the music
// player's and the render layers' per-frame steps) reaches it through its services.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/object/base.h"
#include "core/object/event.h"

namespace vt {

// The scene's lists by their kind numbers: 0 node, 1 shared, 2 global.
enum class TVSceneList : std::uint8_t { Node = 0, Shared = 1, Global = 2 };
// The list of a kind number; nothing for any other number.
std::optional<TVSceneList> SceneListOfKind(std::int64_t kind);

struct TVSceneServices {
    // The active sound of exactly that name ("shared.sound.<name>").
    std::function<TVBase*(std::string_view name)> findSound;
    // The sound sequence of the whole path ("shared.sound.sequence.<name>").
    std::function<TVBase*(std::string_view path)> findSequence;
    // Runs first in every Update (the music player's step, which the shell
    // skips in the short demo).
    std::function<void()> beforeUpdate;
    // Runs last in every Update (the render layers' re-sort of layer 8).
    std::function<void()> afterUpdate;
};

// ClearLists masks.
inline constexpr unsigned kSceneNodeListsBit = 1;  // node list, cube-node and heat-object lists
inline constexpr unsigned kSceneSharedListBit = 2;
inline constexpr unsigned kSceneGlobalListBit = 4;

class TVScene {
public:
    explicit TVScene(TVEventRegistry& events);
    // Frees the node, shared and global objects in this order; the events die
    // after the lists, so objects may still unsubscribe from them while dying.
    ~TVScene();
    TVScene(const TVScene&) = delete;
    TVScene& operator=(const TVScene&) = delete;

    TVEventRegistry& Events() const { return m_events; }
    void SetServices(TVSceneServices services) { m_services = std::move(services); }

    // The name of the loaded node ("w1_z01_n020"), kept by the node loader.
    const std::string& CurrentNodeName() const { return m_currentNodeName; }
    void SetCurrentNodeName(std::string name) { m_currentNodeName = std::move(name); }

    // Appends the object to the list, which owns it from then on; returns it.
    TVBase* AddObject(std::unique_ptr<TVBase> object, TVSceneList list);
    // Removes the object from the list and frees it; false when it is not there.
    bool RemoveObject(const TVBase* object, TVSceneList list);
    // Many at once, in one pass over the list (TVObjectList::RemoveAll).
    std::size_t RemoveObjects(std::span<TVBase* const> objects, TVSceneList list);
    // Bit 1: the node, cube-node and heat-object lists; bit 2: the shared list;
    // bit 4: the global list.
    void ClearLists(unsigned mask);
    void ClearAll() { ClearLists(kSceneNodeListsBit | kSceneSharedListBit | kSceneGlobalListBit); }

    TVObjectList& List(TVSceneList list);
    const TVObjectList& List(TVSceneList list) const;
    // Lists that refer to objects owned by the other lists; an object leaves
    // them by itself when it dies.
    TVObjectList& CubeNodes() { return m_cubeNodes; }
    TVObjectList& HeatObjects() { return m_heatObjects; }

    // nullptr when the path names nothing. See scene.cpp for the rules.
    TVBase* ResolvePath(std::string_view path) const;

    // Once per tick: the before hook, Update of every global, shared and node
    // object (each list in order), the frame event, the after hook.
    void Update();

    // The events, also known by their numbers 6, 7 and 8.
    TVEvent& NodeLoadedEvent() { return m_nodeLoaded; }
    TVEvent& NodeLeavingEvent() { return m_nodeLeaving; }
    TVEvent& FrameEvent() { return m_frame; }
    TVEvent* EventByNumber(int number);

private:
    TVBase* ResolveParts(std::span<const std::string_view> parts, std::string_view path) const;

    TVEventRegistry& m_events;
    TVSceneServices m_services;
    std::string m_currentNodeName;
    // Declared before the lists so that they outlive them.
    TVEvent m_nodeLoaded;
    TVEvent m_nodeLeaving;
    TVEvent m_frame;
    TVObjectList m_nodeObjects;
    TVObjectList m_sharedObjects;
    TVObjectList m_globalObjects;
    TVObjectList m_cubeNodes;
    TVObjectList m_heatObjects;
};

}  // namespace vt
