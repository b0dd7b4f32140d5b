/*
 * Writes the records for a swarm, two actor groups and sparks spawned on death into one node's
 * files. The particle systems and the actors are separate objects, and three behaviours tie them
 * together through member lines that hold names of the form "<node>.<object>".
 * AddSampleParticleActors appends the bytes, while SampleParticleActorItems gives the matching
 * item names in the same order, so a change to one has to be made in the other. The name constants
 * are shared by both, and by the member lines that refer to the objects.
 */
#include "testkit/sample/sample_particle_actors.h"

#include "core/math/math_matrix.h"
#include "testkit/animation_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kParticleSystemTypeId = 29;
constexpr std::int32_t kRootNodeTypeId = 22;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::string_view kModelGeometry = "geometry/swarm_bug.bin";
constexpr std::string_view kPanel = "swarm_panel";
constexpr std::string_view kPerch = "swarm_perch";
constexpr std::string_view kGroups[] = {"swarm_moths", "swarm_gnats"};
// Runs parallel to kGroups and is read with the same index, so a new group needs a count here too.
constexpr std::uint32_t kGroupCounts[] = {3, 2};
constexpr std::string_view kSparksBlock = "sparks_block";

std::string Item(std::string_view name) { return std::string(name) + ".bin"; }

// Behaviours sit in a folder per class key, unlike the other items at the root: "aiorbitalbugs"
// and "swarm" give "ai/aiorbitalbugs/swarm.ai".
std::string BehaviourItem(std::string_view key, std::string_view name)
{
    return "ai/" + std::string(key) + "/" + std::string(name) + ".ai";
}

// Two systems whose particles circle their shape's centre, one actor per slot.
ParticleSystemData Orbiting(std::string_view name, std::int32_t slots, const Vector3& centre)
{
    ParticleSystemData system;
    system.name = std::string(name);
    system.kind = 2;
    system.shape.position = centre;
    system.maxCount = slots;
    system.rate = 0;
    system.orbital.enabled = true;
    system.orbital.first = 0.4f;
    system.orbital.second = 0.7f;
    system.orbital.speed = 1.5f;
    // The actors draw themselves in their layers, on their slots.
    system.meshByte = 1;
    system.scaleMin = system.scaleMax = 1;
    return system;
}

ParticleSystemData Drops()
{
    ParticleSystemData drops;
    drops.name = std::string(kSampleDeathSource);
    drops.kind = 1;
    drops.shape.position = {2.2f, 6, 1.8f};
    drops.shape.velocityMode = 2;
    drops.shape.speedMin = 0.1f;
    drops.shape.speedMax = 0.2f;
    drops.shape.angleA = drops.shape.angleB = 0.5f;
    drops.maxCount = 3;
    drops.rate = 1.5f;
    drops.acceleration = {0, 0, -0.6f};
    // The plane is given as a normal and an offset, z - 1.0 = 0. A drop starting at z = 1.8 is 0.8
    // above it and dies once it has fallen that far.
    drops.width = drops.height = 0.08f;
    // Where a drop reaches the floor it dies, and a burst of sparks stands.
    drops.death = {"floor", true, true, {0, 0, 1, -1.0f}};
    return drops;
}

ParticleSystemData Sparks()
{
    ParticleSystemData sparks;
    sparks.name = std::string(kSampleSparks);
    sparks.kind = 1;
    // Straight below the source of the drops and exactly on their floor plane, z = 1.0.
    sparks.shape.position = {2.2f, 6, 1.0f};
    sparks.shape.rotation = {90, 0, 0};
    sparks.shape.velocityMode = 2;
    sparks.shape.speedMin = 0.3f;
    sparks.shape.speedMax = 0.6f;
    sparks.shape.angleA = sparks.shape.angleB = 1.2f;
    sparks.maxCount = 6;
    sparks.rate = 0;
    // Short-lived, so a clone is idle again soon.
    sparks.lifetime = {"life", true, true, true, {0.4f, 0.7f, 0}};
    sparks.width = sparks.height = 0.05f;
    sparks.colour = 0xFFB040FF;
    return sparks;
}

// Each reference is qualified with the node's name, as in "w1_z01_n020.swarm_system"; the renderer
// and the emitter are addressed as parts of the system. The size line must agree with the number
// of items that follow: item 0 takes its point from the panel, item 1 from the link node.
MemberLines SwarmLines(const std::string& node)
{
    MemberLines lines;
    lines.String("m_particleSystem", node + "." + std::string(kSampleSwarmSystem))
        .String("m_renderer", node + "." + std::string(kSampleSwarmSystem) + ".renderer")
        .String("m_emitter", node + "." + std::string(kSampleSwarmSystem) + ".emitter")
        .String("m_multiActor", node + "." + std::string(kSampleSwarmBugs))
        .F32("m_depthPanelAdjust", 1)
        .Integer("points_of_orbit.size", "u32", 2)
        .String("points_of_orbit.item[0].m_panel", node + "." + std::string(kPanel))
        .Bool("points_of_orbit.item[0].m_panelMarksZ", true)
        .String("points_of_orbit.item[1].m_geometry", node + "." + std::string(kPerch))
        .Bool("points_of_orbit.item[1].m_geometryMarksZ", true);
    return lines;
}

// The size and the item lines both come from kGroups, so they cannot disagree. Item 0 names
// "swarm_moths" and item 1 "swarm_gnats".
MemberLines GroupsLines(const std::string& node)
{
    MemberLines lines;
    lines.String("m_particleSystem", node + "." + std::string(kSampleGroupsSystem))
        .String("m_renderer", node + "." + std::string(kSampleGroupsSystem) + ".renderer")
        .Integer("actor_groups.size", "u32", static_cast<std::int64_t>(std::size(kGroups)));
    for (std::size_t i = 0; i < std::size(kGroups); ++i)
        lines.String("actor_groups.item[" + std::to_string(i) + "].m_multiActor", node + "." + std::string(kGroups[i]));
    return lines;
}

// A single entry joins the dying source, the template to clone and the block to run, so all three
// must exist in the same node under these names.
MemberLines SparksLines(const std::string& node)
{
    MemberLines lines;
    lines.Integer("m_particle.size", "u32", 1)
        .String("m_particle.item[0].m_psSource", node + "." + std::string(kSampleDeathSource))
        .String("m_particle.item[0].m_psSpawn", node + "." + std::string(kSampleSparks))
        .String("m_particle.item[0].m_commandBlock", node + "." + std::string(kSparksBlock))
        .Integer("m_particle.item[0].m_nbrOfClones", "u32", kSampleSparkClones)
        .Integer("m_particle.item[0].m_cloneSrcBlendMode", "u32", 5)   // source alpha
        .Integer("m_particle.item[0].m_cloneDestBlendMode", "u32", 2);  // one
    return lines;
}

}  // namespace

// The prefix is "shared." here, giving "shared.swarm_model", whereas the clip groups reach the
// same model through the node's name.
std::string SampleSwarmVolumeName() { return "shared." + std::string(kSampleSwarmModel); }

// Gives 14 names for the 15 files added: the geometry file is left out, since the model names it
// itself. Objects come before what refers to them: the model before its clip groups, and the
// behaviours last.
std::vector<std::string> SampleParticleActorItems()
{
    std::vector<std::string> items = {Item(kSampleSwarmSystem), Item(kSampleGroupsSystem), Item(kSampleSwarmModel),
                                      Item(kSampleSwarmBugs)};
    for (std::string_view group : kGroups)
        items.push_back(Item(group));
    for (std::string_view name : {kPanel, kPerch, kSampleDeathSource, kSampleSparks, kSparksBlock})
        items.push_back(Item(name));
    items.push_back(BehaviourItem("aiorbitalbugs", kSampleSwarmBehaviour));
    items.push_back(BehaviourItem("aiorbitalactorgroups", kSampleGroupsBehaviour));
    items.push_back(BehaviourItem("aipsspawnondeath", kSampleSparksBehaviour));
    return items;
}

// Adds files only and touches no object list. nodeName must be the name the node is loaded under,
// because the references written here are built from it. Nothing checks for earlier items, so call
// it once per node.
void AddSampleParticleActors(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const auto add = [&nodeFiles](std::string_view name, std::vector<std::byte> bytes) {
        nodeFiles.push_back({Item(name), std::move(bytes), {}, {}});
    };
    // Three slots for five copies, so there are more bugs than places; the groups' system below is
    // the reverse, with ten slots for 3 + 2 copies.
    add(kSampleSwarmSystem,
        ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(Orbiting(kSampleSwarmSystem, kSampleSwarmSlots,
                                                                          {-1.4f, 6, 0.6f}))));
    add(kSampleGroupsSystem,
        ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(Orbiting(kSampleGroupsSystem, 10, {-0.4f, 6, 2.0f}))));

    // A small quad facing the view: the bug every copy draws.
    const Matrix small = MatMake(0.15f, 0, 0, 0,   //
                                 0, 0, 0.15f, 0,   //
                                 0, -0.15f, 0, 0,  //
                                 0, 0, 0, 1);
    // The matrix combines a quarter turn about the X axis with a scale of 0.15 and is passed into
    // the geometry, so the copies need no scaling of their own.
    nodeFiles.push_back(SampleTwoMaterialGeometry(kModelGeometry, "swarm_bug", small));
    RootNodeData model;
    model.name = std::string(kSampleSwarmModel);
    model.form = 1;
    model.hierarchy.name = "body";
    // Must be the path the geometry was stored under above, with "/node/" in front and, unlike an
    // object list entry, with its ".bin" kept.
    model.hierarchy.geometryFile = "/node/" + std::string(kModelGeometry);
    add(kSampleSwarmModel, ObjectRecord(kRootNodeTypeId, RootNodeRecord(model)));
    // One model serves all three clip groups, 5 + 3 + 2 = 10 copies.
    const std::string modelPath = nodeName + "." + std::string(kSampleSwarmModel);
    add(kSampleSwarmBugs,
        ObjectRecord(kInstancedClipGroupTypeId, ClipGroupRecord(kSampleSwarmBugs, kSampleSwarmBugCount, modelPath)));
    for (std::size_t i = 0; i < std::size(kGroups); ++i)
        add(kGroups[i], ObjectRecord(kInstancedClipGroupTypeId, ClipGroupRecord(kGroups[i], kGroupCounts[i], modelPath)));

    // The panel writes depth in group 3, so the swarm draws in group 2.
    VideoSurfaceFields panel;
    panel.name = std::string(kPanel);
    // Level with the centre of the swarm's orbit in X and Z but 0.8 further along Y. The perch
    // below stands between the two in depth, at Y = 6.5.
    panel.position = {-1.4f, 6.8f, 0.6f};
    panel.layerGroup = 3;
    add(kPanel, ObjectRecord(static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(panel)));
    add(kPerch, ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(kPerch, kSampleZone, MatTranslation({-1.4f, 6.5f, 0}))));

    add(kSampleDeathSource, ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(Drops())));
    add(kSampleSparks, ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(Sparks())));
    // The global is nil before the first burst, so "or 0" lets the count start: the first run sets
    // 1, the second 2.
    const std::vector<std::string> burst = {"sample_bursts = (sample_bursts or 0) + 1"};
    add(kSparksBlock, CommandBlockRecord(kSparksBlock, burst));

    // The behaviours go in last, after every object their lines name.
    nodeFiles.push_back({BehaviourItem("aiorbitalbugs", kSampleSwarmBehaviour), SwarmLines(nodeName).Bytes(), {}, {}});
    nodeFiles.push_back(
        {BehaviourItem("aiorbitalactorgroups", kSampleGroupsBehaviour), GroupsLines(nodeName).Bytes(), {}, {}});
    nodeFiles.push_back(
        {BehaviourItem("aipsspawnondeath", kSampleSparksBehaviour), SparksLines(nodeName).Bytes(), {}, {}});
}

}  // namespace vt::testkit
