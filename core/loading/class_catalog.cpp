/*
 * Matches the classes a program offers against fixed tables of type ids and names, and registers
 * those that fit. A catalog is filled first, through its Add methods and RegisterCoreClasses;
 * FillClassRegistry then walks the tables, not the catalog, so registration follows table order. A
 * table entry without an offer becomes a gap, and an offer without a table entry is left out and
 * reported as unlisted. Both go into the returned gaps and the log. The catalog keeps each kind of
 * offer in its own map, beside a vector that records the order of arrival.
 */
#include "core/loading/class_catalog.h"

#include <algorithm>
#include <array>

#include "core/loading/load_lists.h"
#include "core/log.h"
#include "core/object/state_variable.h"

namespace vt {

namespace {

// Ids 1, 2, 4, 5, 9, 11, 16, 17, 18, 21, 23, 28, 30, 32 to 36, 38, 51, 53, 54,
// 57, 62, 63 and 66 have no class: the game's streams never use them.
constexpr std::array<TVTypeIdSlot, 40> kTypeIds = {{
    {3, "TVAnimatedTexture", true},
    {6, "TVCommandBlock", false},
    {7, "TVFolder", false},
    {8, "hierarchy transform node", false},
    {10, "TVFlare", true},
    {12, "TVLinkNode", true},
    {13, "THotspotHierarchy", true},
    {14, "TVInterpolatorObject", false},
    {15, "TVCubeNode", false},
    {19, "renderer class 19", true},
    {20, "TVLightset", true},
    {22, "TVRootNode", true},
    {24, "THierarchyLoader", true},
    {25, "TVInstancedClipGroup", true},
    {26, "renderer class 26", true},
    {27, "TVVideoSurface", true},
    {29, "TVParticleSystem", true},
    {31, "TVRail", true},
    {37, "TVTextTable", true},
    {39, "TVPictureTexture", true},
    {40, "TVStateVariable", false},
    {41, "TVVideo", true},
    {42, "heat object", true},
    {43, "TVHeatSettings", true},
    {44, "TVHeatDistortion", true},
    {45, "TVHeatPatchSet", true},
    {46, "TVGroupDrawable", true},
    {47, "TVWidgetPanel", true},
    {48, "TVQuadWidget", true},
    {49, "TVImageWidget", true},
    {50, "renderer class 50", true},
    {52, "renderer class 52", true},
    {55, "TVStatePanel", true},
    {56, "renderer class 56", true},
    {58, "TVTextArea", true},
    {59, "TVTextArea", true},
    {60, "TVWidgetSheet", true},
    {61, "TVRailSlider", true},
    {64, "TVLinkClipGroup", true},
    {65, "TVQuality", false},
}};

// The position of a key matters: FillClassRegistry considers the first
// kAlwaysRegisteredBehaviourKeys entries in either mode and the rest only with 3-D on, so a key
// inserted near the front pushes another across that border. The count in the type must change
// with the list: a surplus key fails to compile, but a key too few leaves an empty string_view at
// the end, which would be looked up and reported like a real key.
constexpr std::array<std::string_view, 298> kBehaviourKeys = {
    "aioptionsmanager", "aiusercontrols", "ccstatemachine", "ccstatemachinesave", "ccstatemachinekf",
    "aivideomarkers", "aiaudiomenu", "aicursormenu", "aigameinterfacebar", "aigamemenu", "aigraphicmenu",
    "aiguidesmanager", "aihandlines", "aihelpmaphaven", "aihelpmapmanager", "aihelpmapvudurir",
    "aihelpmapspire", "aihelpmapzazuvur", "aimainmenu", "aiframegrab", "aijournal", "aijournalinterface",
    "aisequencefader", "aiorbitalactorgroups", "aiorbitalbugs", "aiorbitalboundingvolumes", "aibugglows",
    "aipsemitactors", "aipsspawnondeath", "aipsspawnondeathplane", "airipple", "aibillboardingspherical",
    "ailoading", "aidemodownload", "aidemolong", "aigeometrycolorcontroller",
    "aigeometrycolorcontrollervertexalpha", "aigeometrycolorcontrollermodulatevertexalpha",
    "aigeometrycolorcontrollerpssprite", "aigeometryfader", "aiglobal", "aisplinepath",
    "aisplinepathloadwaypoint", "w3_splinter_cell_lights", "w1_z05_oven", "w2_z02_breaking_wall",
    "w2_z02_electricsnd", "w2_instrument_music", "herbivore_click", "w1_z01_drowsy", "w1_z01_n020",
    "w1_z01_n021", "w1_z01_n040", "w1_z01_n140", "w1_z01_n190", "w1_z01_n200", "w1_z01_n210", "w1_z01_n230",
    "w1_z01_n250", "w1_z01_n270", "w1_z01_n290", "w1_z02_n010", "w1_z02_n030", "w1_z02_n041", "w1_z02_n060",
    "w1_z02_n150", "w1_z02_n160", "w1_z02_n170", "w1_z03_n010", "w1_z03_n060", "w1_z03_n090",
    "w1_z03_oil_lamp_effect", "w1_z03_lampe_livre", "w1_z04_n110", "w1_z04_n110a", "w1_z04_n120",
    "w1_z04_n122", "w1_z04_n130", "w1_z04_n131", "w1_z05_n020", "w1_z05_n050", "w1_z05_n052", "w1_z06_n010",
    "w1_z06_n020", "w1_z06_n040", "w1_z06_n050", "w1_z07_n020", "w1_z07_n030", "w1_z07_n040", "w1_z09_n010",
    "w1_z09_n020", "w1_z09_n030", "w1_z09_n040", "w1_z09_n050", "w1_z09_n060", "w1_z09_n070", "w1_z09_plants",
    "w2_z01_n040", "w2_z01_n050", "w2_z01_n070", "w2_z01_n080", "w2_z01_n100", "w2_z01_n140", "w2_z01_n150",
    "w2_z01_n170", "w2_z01_tangage", "w2_z02_n010", "w2_z02_n012", "w2_z02_n020", "w2_z02_n070", "w2_z02_n190",
    "w2_z02_n230", "w2_z03_n020_070_072", "w2_z03_n030", "w2_z03_n050", "w2_z03_n070", "w2_z03_n071",
    "w2_z03_n073", "w2_z04_n080", "w2_z05_n040", "w2_z05_n060", "w2_z05_n080", "w2_z05_n08x", "w2_z05_n090",
    "w2_z05_n110", "w2_z05_n130", "w2_z05_n140", "w2_z05_n150", "w2_z05_n160", "w2_z05_n170", "w2_z05_n171",
    "w2_z06_n010", "w2_z06_n020", "w2_z06_n040", "w2_z06_n050", "w2_z06_n060", "w2_z06_n090", "w2_z06_n120",
    "w2_z06_n140", "w2_z06_n150", "w2_z06_n170", "w2_z06_n180", "w2_z07_n010", "w2_z07_n020", "w2_z07_n021",
    "w2_z07_n060", "w2_z12_n100", "w2_z12_n130", "w2_z12_n150", "w2_z12_n151", "w2_z12_n190", "w2_z12_n200",
    "w2_z12_n210", "w2_z12_timer", "w3_ascenseur", "w3_ascenseur_static", "w3_lightning", "w3_rockship",
    "w3_circuit_book_open", "w3_sc_utils", "w3_sc_music_instrument", "w3_sc_locks", "w3_sc_figurines",
    "w3_sc_manager", "w3_sc_subnodes", "w3_tutorial_device", "w3_z01_n080", "w3_z01_n100", "w3_z01_n110",
    "w3_z01_n190", "w3_z01_n200", "w3_z01_n251", "w3_z01_n252", "w3_z01_n271", "w3_z02_n020", "w3_z02_n060",
    "w3_z02_n070", "w3_z02_n104", "w3_z02_n201", "w3_z02_n202", "w3_z02_n210", "w3_z02_n230", "w3_z02_n500",
    "w3_z02_tutor_state", "w3_z03_n050", "w3_z03_n053", "w3_z04_n100", "w3_z04_n110", "w3_z04_n130",
    "w3_z04_n150", "w3_z04_n160", "w3_z04_n170", "w3_z04_n180", "w3_z04_n200", "w3_z05_n020", "w3_z05_n030",
    "w3_z05_n050", "w3_z05_n070", "w3_z05_n080", "w3_z06_n030", "w3_z06_n040", "w3_z06_n050", "w3_z06_n060",
    "w3_z06_n070", "w3_z06_n071", "w3_z06_n080", "w3_z06_n091", "w4_dreamworld", "w4_dreamworld_final_part_a",
    "w4_dreamworld_puzzle", "w4_final_puzzle", "w4_ring_bell", "w4_z01_irri3snd", "w4_z01_n010", "w4_z01_n050",
    "w4_z01_n060", "w4_z01_n070", "w4_z02_big_flowers", "w4_z02_n010", "w4_z02_n110", "w4_z02_n160",
    "w4_z02_n190", "w4_z02_n200", "w4_z02_n201", "w4_z02_n210", "w4_z02_n220", "w4_z02_n241", "w4_z02_n290",
    "w4_z02_n300", "w4_z02_small_flowers", "w4_z03_bell", "w4_z03_n010", "w4_z03_n020", "w4_z03_n021",
    "w4_z03_n050", "w4_z03_n090", "w4_z03_temple", "w4_z04_mouth", "w4_z04_n020", "w4_z04_n050", "w4_z04_n090",
    "w4_z04_n200", "w4_z04_n230", "w4_z05_n030", "w4_z05_n050", "w4_z05_n060", "w4_z05_n120", "w4_z05_n121",
    "w4_z05_n130", "w4_z05_stenope", "w4_z06_n010", "w4_z06_n020", "w4_z06_n030", "w4_z06_n060", "w4_z06_n061",
    "w4_z06_n070", "w4_z06_n080", "w4_z06_n110", "w4_z06_n140", "w4_z06_n160", "w4_z06_n161", "w4_z06_n200",
    "w4_z06_n210", "w4_z06_n220", "w4_z06_n230", "w4_z06_n240", "w4_z06_n250", "w4_z06_n290", "w5_z01_n010",
    "w5_z01_n020", "w5_z01_n040", "w5_z01_n050", "w5_z01_n050_libellule", "w5_z01_n110", "w5_z01_n130",
    "w5_z01_n140_manette", "w5_z01_n140_piaf", "w5_z01_n160", "w5_z01_n190", "w5_z01_n200", "w5_z01_n290",
    "w5_z02_n020", "w5_z02_n030", "w5_z02_n031", "w5_z02_n060", "w5_z02_n070", "w5_z02_n130", "w5_z02_n140",
    "w5_z04_incub", "w5_z04_n040", "w5_z04_n050", "w5_z04_n090", "w5_z04_n110", "w5_z04_n130", "w5_z04_n140",
    "w5_z09_n030", "w6_z01_n021", "sounddevice"
};

// Compared exactly, case and namespace included, with the names given to AddObjectClass. These
// entries carry no 3-D mark, so they are looked up in both modes, and their order is the order of
// registration and of the names in the log.
constexpr std::array<std::string_view, 21> kEngineTypeNames = {
    "atlas::Node",
    "atlas::GeometricInstance",
    "atlas::GeometricInstanceLOD",
    "ares::RenderTask",
    "ares::Matrix",
    "ares::IndexedTriangleList",
    "ares::ArrayVertexPos",
    "ares::ArrayVertexNormal",
    "ares::ArrayVertexTexCoord",
    "ares::ArrayVertexIndex",
    "ares::Effect",
    "ares::ArrayVertexColor",
    "ares::SkinningParameters",
    "ares::ArrayVertexBlendingIndex",
    "ares::ArrayVertexBlendingWeight",
    "ares::InterleavedPrimitive",
    "atlas::CameraPerspective",
    "ares::UserArray",
    "atlas::Light",
    "ares::Light",
    "ares::Texture",
};

// The spaces around the angle brackets are part of the name: an offer of
// "snd::InitValueConst<ruvF32>" would miss the first entry and be reported as unlisted.
constexpr std::array<std::string_view, 6> kSoundTypeNames = {
    "snd::InitValueConst < ruvF32 >",
    "snd::InitValueConst < ruvS32 >",
    "snd::InitValueRange < ruvF32 >",
    "snd::InitValueSequence < ruvF32 >",
    "snd::InitValueConst < ruv::Vector3 >",
    "snd::VirtualPanning",
};

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        // The separator goes in front of a name once there is text before it: "a" and "b" give "a,
        // b", and an empty list gives an empty text.
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

}  // namespace

std::span<const TVTypeIdSlot> TypeIdTable()
{
    // The view refers to a constant with static storage, so callers may keep it for the whole run.
    return kTypeIds;
}

const TVTypeIdSlot* FindTypeIdSlot(std::int32_t typeId)
{
    // A plain scan over the 40 slots: id 8 finds its slot, id 9 has none and yields nullptr. The
    // pointer goes into the constant table and needs no release.
    const auto it = std::find_if(kTypeIds.begin(), kTypeIds.end(),
                                 [typeId](const TVTypeIdSlot& slot) { return slot.typeId == typeId; });
    return it != kTypeIds.end() ? &*it : nullptr;
}

std::span<const std::string_view> BehaviourKeys()
{
    return kBehaviourKeys;
}

std::span<const std::string_view> EngineTypeNames()
{
    return kEngineTypeNames;
}

std::span<const std::string_view> SoundTypeNames()
{
    return kSoundTypeNames;
}

// --- TVClassCatalog --------------------------------------------------------------

void TVClassCatalog::AddTypeId(std::int32_t typeId, TVObjectClass objectClass)
{
    // The first offer for an id wins. try_emplace leaves a later one unused, and testing its
    // result keeps the order list free of duplicates, which FillClassRegistry would otherwise
    // report twice.
    if (m_typeIds.try_emplace(typeId, std::move(objectClass)).second)
        m_typeIdOrder.push_back(typeId);
}

void TVClassCatalog::AddBehaviour(std::string key, TVBehaviourFactory factory)
{
    // The key is copied into the map and only afterwards moved into the order list; moving it in
    // the first call could leave an empty string to append. A repeated key changes neither
    // container.
    if (m_behaviours.try_emplace(key, std::move(factory)).second)
        m_behaviourOrder.push_back(std::move(key));
}

void TVClassCatalog::AddObjectClass(std::string engineTypeName, TVDataFactory factory)
{
    if (m_objects.try_emplace(engineTypeName, std::move(factory)).second)
        m_objectOrder.push_back(std::move(engineTypeName));
}

void TVClassCatalog::AddSoundValueClass(std::string soundTypeName, TVDataFactory factory)
{
    // Sound value classes have a map of their own, so a name here cannot collide with an engine
    // type of the same spelling.
    if (m_sounds.try_emplace(soundTypeName, std::move(factory)).second)
        m_soundOrder.push_back(std::move(soundTypeName));
}

const TVObjectClass* TVClassCatalog::TypeId(std::int32_t typeId) const
{
    // The result points at the catalog's own entry and must not be used once the catalog is gone;
    // nullptr means that the id was not offered.
    const auto it = m_typeIds.find(typeId);
    return it != m_typeIds.end() ? &it->second : nullptr;
}

const TVBehaviourFactory* TVClassCatalog::Behaviour(std::string_view key) const
{
    // The view is copied into a string to serve as the map's key. No case folding happens here,
    // unlike in the INI lookups: a key offered with a capital letter is not found under a
    // lower-case spelling.
    const auto it = m_behaviours.find(std::string(key));
    return it != m_behaviours.end() ? &it->second : nullptr;
}

const TVDataFactory* TVClassCatalog::ObjectClass(std::string_view name) const
{
    const auto it = m_objects.find(std::string(name));
    return it != m_objects.end() ? &it->second : nullptr;
}

const TVDataFactory* TVClassCatalog::SoundValueClass(std::string_view name) const
{
    const auto it = m_sounds.find(std::string(name));
    return it != m_sounds.end() ? &it->second : nullptr;
}

void RegisterCoreClasses(TVClassCatalog& catalog)
{
    // Both ids are in the table without the 3-D mark, so these classes can be registered in either
    // mode. An earlier offer for 40 or 65 stays in place of the one made here. Only the second
    // entry clears takesQualityStamp; the first keeps the member's default.
    catalog.AddTypeId(40, {"TVStateVariable", MakeObjectFactory<TVStateVariable>()});
    catalog.AddTypeId(65, {"TVQuality", MakeObjectFactory<TVQuality>(), /*takesQualityStamp=*/false});
}

// The catalog has to be complete before this call: it is read here once, and later offers do not
// reach the registry by themselves.
TVClassTableGaps FillClassRegistry(TVClassRegistry& registry, const TVClassCatalog& catalog, bool threeD)
{
    TVClassTableGaps gaps;
    // Without 3-D, the slots marked for it are passed over, neither registered nor counted as
    // gaps. A catalog holding only the core classes then registers 40 and 65 and reports 6, 7, 8,
    // 14 and 15 as missing.
    for (const TVTypeIdSlot& slot : kTypeIds) {
        if (slot.threeDOnly && !threeD)
            continue;
        if (const TVObjectClass* offered = catalog.TypeId(slot.typeId))
            registry.RegisterTypeId(slot.typeId, *offered);
        else
            gaps.typeIds.push_back(slot.typeId);
    }
    // The loop runs by index because the position alone decides whether a key needs 3-D. Keys
    // skipped for that reason are not gaps either.
    for (std::size_t i = 0; i < kBehaviourKeys.size(); ++i) {
        if (i >= kAlwaysRegisteredBehaviourKeys && !threeD)
            continue;
        const std::string_view key = kBehaviourKeys[i];
        if (const TVBehaviourFactory* offered = catalog.Behaviour(key))
            registry.RegisterBehaviourClass(std::string(key), *offered);
        else
            gaps.behaviourKeys.emplace_back(key);
    }
    for (std::string_view name : kEngineTypeNames) {
        if (const TVDataFactory* offered = catalog.ObjectClass(name))
            registry.RegisterObjectClass(std::string(name), *offered);
        else
            gaps.objectClasses.emplace_back(name);
    }
    for (std::string_view name : kSoundTypeNames) {
        if (const TVDataFactory* offered = catalog.SoundValueClass(name))
            registry.RegisterSoundValueClass(std::string(name), *offered);
        else
            gaps.soundValueClasses.emplace_back(name);
    }

    // The reverse check: offers that the tables do not list. It uses the whole tables whatever
    // threeD says, so a class offered for id 31 in a run without 3-D stays unregistered above but
    // is not reported here.
    for (std::int32_t id : catalog.OfferedTypeIds())
        if (!FindTypeIdSlot(id))
            gaps.unlisted.push_back("type id " + std::to_string(id));
    // Taking a span lets one lambda serve the three name tables, whose array types differ by
    // length.
    auto listed = [](std::span<const std::string_view> names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const std::string& key : catalog.OfferedBehaviours())
        if (!listed(kBehaviourKeys, key))
            gaps.unlisted.push_back("behaviour key " + key);
    for (const std::string& name : catalog.OfferedObjectClasses())
        if (!listed(kEngineTypeNames, name))
            gaps.unlisted.push_back("engine type " + name);
    for (const std::string& name : catalog.OfferedSoundValueClasses())
        if (!listed(kSoundTypeNames, name))
            gaps.unlisted.push_back("sound type " + name);

    std::vector<std::string> ids;
    for (std::int32_t id : gaps.typeIds) {
        // The slot cannot be null, since gaps.typeIds was filled from the same table. Id 8 becomes
        // "8 (hierarchy transform node)".
        const TVTypeIdSlot* slot = FindTypeIdSlot(id);
        ids.push_back(std::to_string(id) + " (" + std::string(slot->className) + ")");
    }
    if (!ids.empty())
        TVLog::WriteLine("Class registry: no class yet for type ids " + JoinNames(ids));
    if (!gaps.behaviourKeys.empty())
        TVLog::WriteLine("Class registry: no class yet for " + std::to_string(gaps.behaviourKeys.size()) +
                         " behaviour keys: " + JoinNames(gaps.behaviourKeys));
    if (!gaps.objectClasses.empty())
        TVLog::WriteLine("Class registry: no class yet for engine types " + JoinNames(gaps.objectClasses));
    if (!gaps.soundValueClasses.empty())
        TVLog::WriteLine("Class registry: no class yet for sound types " + JoinNames(gaps.soundValueClasses));
    // Gaps go out as plain lines, unlisted offers as a warning. Neither stops the fill; the caller
    // gets the same lists back to act on.
    if (!gaps.unlisted.empty())
        TVLog::WarningLine("Class registry: not in the class tables, not registered: " + JoinNames(gaps.unlisted));
    return gaps;
}

}  // namespace vt
