#pragma once
// The contents of the class registry: which class stands behind each numeric
// type id of the game's object streams, which behaviour keys, engine type names
// and sound type names exist, and which of them only a 3-D device registers.
//
// The program's modules offer their classes in a TVClassCatalog, one call per
// folder at start-up:
//
//   TVClassCatalog catalog;
//   RegisterCoreClasses(catalog);
//   RegisterRenderClasses(catalog, renderServices);     // render/
//   OfferInterfaceBehaviours(catalog, context);         // game/interface/
//   FillClassRegistry(registry, catalog, threeD);
//
// FillClassRegistry then registers, in the tables' order, what the tables list
// and a module offers. What the tables list but no module offers yet stays
// empty and is named in the log once; loading such an object later is refused
// with the usual "Unknown type" line.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/loading/class_registry.h"

namespace vt {

// A row of the numeric class table.
struct TVTypeIdSlot {
    std::int32_t typeId;
    std::string_view className;  // the class's name, or its role where it has none of its own
    bool threeDOnly;
};

// The 40 ids that have a class, ascending; every other id in 1..66 has none.
std::span<const TVTypeIdSlot> TypeIdTable();
const TVTypeIdSlot* FindTypeIdSlot(std::int32_t typeId);
// The 298 behaviour keys in registration order; the first two are registered
// always, the others only with a 3-D device.
std::span<const std::string_view> BehaviourKeys();
inline constexpr std::size_t kAlwaysRegisteredBehaviourKeys = 2;
// The 21 engine type names and the 6 sound type names, registered always.
std::span<const std::string_view> EngineTypeNames();
std::span<const std::string_view> SoundTypeNames();

// What the program's modules offer, by id or name. Offering an id or name
// again keeps the first offer.
class TVClassCatalog {
public:
    void AddTypeId(std::int32_t typeId, TVObjectClass objectClass);
    void AddBehaviour(std::string key, TVBehaviourFactory factory);
    void AddObjectClass(std::string engineTypeName, TVDataFactory factory);
    void AddSoundValueClass(std::string soundTypeName, TVDataFactory factory);

    const TVObjectClass* TypeId(std::int32_t typeId) const;
    const TVBehaviourFactory* Behaviour(std::string_view key) const;
    const TVDataFactory* ObjectClass(std::string_view name) const;
    const TVDataFactory* SoundValueClass(std::string_view name) const;

    // Every offered id and name, in offer order, to find offers the tables do
    // not list.
    const std::vector<std::int32_t>& OfferedTypeIds() const { return m_typeIdOrder; }
    const std::vector<std::string>& OfferedBehaviours() const { return m_behaviourOrder; }
    const std::vector<std::string>& OfferedObjectClasses() const { return m_objectOrder; }
    const std::vector<std::string>& OfferedSoundValueClasses() const { return m_soundOrder; }

private:
    std::unordered_map<std::int32_t, TVObjectClass> m_typeIds;
    std::unordered_map<std::string, TVBehaviourFactory> m_behaviours;
    std::unordered_map<std::string, TVDataFactory> m_objects;
    std::unordered_map<std::string, TVDataFactory> m_sounds;
    std::vector<std::int32_t> m_typeIdOrder;
    std::vector<std::string> m_behaviourOrder;
    std::vector<std::string> m_objectOrder;
    std::vector<std::string> m_soundOrder;
};

// The engine core's own classes: the game-state variable (40) and the quality
// table (65).
void RegisterCoreClasses(TVClassCatalog& catalog);

// What FillClassRegistry left out.
struct TVClassTableGaps {
    // Listed, and allowed in this mode, but offered by no module yet.
    std::vector<std::int32_t> typeIds;
    std::vector<std::string> behaviourKeys;
    std::vector<std::string> objectClasses;
    std::vector<std::string> soundValueClasses;
    // Offered but not listed in the tables: not registered.
    std::vector<std::string> unlisted;
};

// Registers what the tables list and the catalog offers; entries marked 3-D
// only are registered only when `threeD` is set. Gaps are logged, one line per
// kind, and returned.
TVClassTableGaps FillClassRegistry(TVClassRegistry& registry, const TVClassCatalog& catalog, bool threeD);

}  // namespace vt
