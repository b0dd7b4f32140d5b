/*
 * Looks up a case by key, lets a test adjust its state rows and members, then turns it into a
 * loaded bed. LoadedCase drives the second half: it builds a recipe from the case and loads it on
 * a new BehaviourTestBed. The lookups by member name all go through ObjectOf, so a case's objects
 * must be named by the same rule.
 */
#include "tests/game/support/behaviour_case.h"

#include <gtest/gtest.h>

#include "core/loading/node_loader.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {

BehaviourCase CaseOf(const CaseMakers& makers, std::string_view key)
{
    const auto found = makers.find(key);
    if (found == makers.end()) {
        ADD_FAILURE() << "no case of " << key;
        // ADD_FAILURE records the failure but does not return, so an empty case is handed back and
        // the caller runs on with it.
        return {};
    }
    return found->second();
}

std::vector<std::string_view> KeysOf(const CaseMakers& makers)
{
    std::vector<std::string_view> keys;
    for (const auto& [key, make] : makers)
        keys.push_back(key);
    return keys;
}

std::string ObjectOf(std::string_view member)
{
    // Each index adds its own underscore: "m_a[1][2]" becomes "m_a_1_2", and a name without
    // brackets is unchanged.
    std::string name;
    for (char c : member)
        if (c == '[')
            name += '_';
        else if (c != ']')
            name += c;
    return name;
}

std::string InNode(const BehaviourCase& c, std::string_view name)
{
    return TVNodeLoader::NodeName(c.node.world, c.node.zone, c.node.node) + "." + std::string(name);
}

StateRow& StateOf(BehaviourCase& c, std::string_view path)
{
    for (StateRow& row : c.state)
        if (row.path == path)
            return row;
    ADD_FAILURE() << c.key << " has no state row " << path;
    // The caller gets a reference, so the fallback must outlive the call. It is shared by later
    // misses, and what is written to it stays.
    static StateRow none;
    return none;
}

ManifestMember& MemberOf(BehaviourCase& c, std::string_view name)
{
    for (ManifestMember& member : c.members)
        if (member.name == name)
            return member;
    ADD_FAILURE() << c.key << " has no member " << name;
    static ManifestMember none;
    return none;
}

NodeRecipe RecipeOf(const BehaviourCase& c)
{
    NodeRecipe recipe;
    recipe.Objects(c.objects).Behaviour(c.key, LinesOf(c.members));
    return recipe;
}

std::unique_ptr<BehaviourTestBed> LoadedCase(const BehaviourCase& c, const TVNodeLocation* previous)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    if (c.prepare)
        c.prepare(*bed);
    // State goes in before either load, so the previous node and the case's own node both load
    // against it.
    bed->SetState(c.state);
    if (previous != nullptr)
        bed->Load(*previous);
    bed->Load(c.node, RecipeOf(c));
    return bed;
}

TVBase* ObjectNamed(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find(ObjectOf(member));
}

TVVideo* VideoNamed(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find<TVVideo>(ObjectOf(member));
}

TVBase* ShownOn(BehaviourTestBed& bed, std::string_view member)
{
    // Null also when the object exists but is not a video surface.
    auto* panel = bed.Find<TVVideoSurface>(ObjectOf(member));
    return panel != nullptr ? panel->CurrentSource() : nullptr;
}

bool HotspotOn(BehaviourTestBed& bed, std::string_view member)
{
    auto* hotspot = bed.Find<TVHotspotNode>(ObjectOf(member));
    return hotspot != nullptr && hotspot->IsEnabled();
}

}  // namespace vt::gametest
