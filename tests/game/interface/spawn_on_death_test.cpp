// Spawn on death: the clones of the spawn system, which idle clone a death
// bursts and where, the command block at each death (one that frees the
// spawn system too), the layer group the clones follow, and systems and
// behaviour dying in either order.

#include <gtest/gtest.h>

#include <string>

#include "core/math/math_matrix.h"
#include "core/script/script_engine.h"
#include "game/interface/actor_groups_and_spawns.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_stream.h"
#include "render/render_procedures.h"
#include "testkit/particle_writer.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {
namespace {

constexpr TVNodeLocation kNode{1, 1, 10};
const std::string kN = "w1_z01_n010.";
// Both behaviours are loaded through TVAIPSSpawnOnDeath, so most tests simply run once per key.
constexpr std::string_view kKeys[] = {kPSSpawnOnDeathKey, kPSSpawnOnDeathPlaneKey};

// The template for the clones. With rate 0 only a burst gives particles, and it fills all 4
// places, so a live count of 4 means a burst clone and 0 an idle one. The position and rotation
// are not neutral, so a burst that wrongly kept the one or lost the other would show.
testkit::ParticleSystemData Sparks()
{
    testkit::ParticleSystemData data;
    data.maxCount = 4;
    data.rate = 0;
    data.shape.position = {1, 2, 3};
    data.shape.rotation = {90, 0, 0};
    return data;
}

void SparksNode(NodeBuilder& b)
{
    b.ParticleSystem("fountain");
    b.ParticleSystem("sparks", Sparks());
    // Counts its own runs in a script global. The "or 0" covers the first run, when the global is
    // still nil.
    b.CommandBlock("on_death", {"deaths = (deaths or 0) + 1"});
}

testkit::MemberLines EntryLines(std::string_view source = "fountain", std::int64_t clones = 3,
                                std::string_view spawn = "sparks")
{
    testkit::MemberLines lines;
    // One entry. A source starting with "shared." is taken as it stands, while other names get the
    // node's prefix; the spawn system and the command block are looked up in the node in either
    // case.
    lines.Integer("m_particle.size", "u32", 1)
        .String("m_particle.item[0].m_psSource", source.starts_with("shared.") ? std::string(source) : kN + std::string(source))
        .String("m_particle.item[0].m_psSpawn", kN + std::string(spawn))
        .String("m_particle.item[0].m_commandBlock", kN + "on_death")
        .Integer("m_particle.item[0].m_nbrOfClones", "u32", clones)
        .Integer("m_particle.item[0].m_cloneSrcBlendMode", "u32", 5)
        .Integer("m_particle.item[0].m_cloneDestBlendMode", "u32", 6);
    return lines;
}

// The behaviour belongs to the loaded node, so the pointer, and any entry reached through it, is
// good only until the node is unloaded or reloaded.
TVAIPSSpawnOnDeath* Load(BehaviourTestBed& bed, std::string_view key, testkit::MemberLines lines = EntryLines())
{
    NodeRecipe node;
    node.objects = SparksNode;
    node.behaviours.push_back({std::string(key), std::move(lines), {}});
    bed.Load(kNode, node);
    return bed.Find<TVAIPSSpawnOnDeath>(key);
}

void Die(BehaviourTestBed& bed, const Vector3& at, std::string_view source = "fountain")
{
    // Reports a death directly, with no particle having to die. The burst and the command block
    // run inside this call, which is why the tests read their results without a frame in between.
    bed.Find<TVParticleSystem>(source)->Desc().Death().Report(at);
}

double Deaths(BehaviourTestBed& bed)
{
    // The global does not exist until the block has run once, so 0 means that no death reached it.
    return bed.scripts.GlobalNumber("deaths").value_or(0);
}

TEST(SpawnOnDeath, TheClonesAreNamedAfterTheSpawnSystemAndBelongToTheBehaviour)
{
    for (const std::string_view key : kKeys) {
        SCOPED_TRACE(key);
        BehaviourTestBed bed;
        TVAIPSSpawnOnDeath* behaviour = Load(bed, key);
        ASSERT_NE(behaviour, nullptr);
        ASSERT_EQ(behaviour->Entries().size(), 1u);
        const TVSpawnOnDeathEntry& entry = *behaviour->Entries()[0];
        ASSERT_EQ(entry.CloneCount(), 3u);
        ASSERT_EQ(behaviour->GetChildCount(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            TVParticleSystem* clone = entry.Clone(i);
            ASSERT_NE(clone, nullptr);
            EXPECT_EQ(clone->Name(), "sparks_" + std::to_string(i));
            // Children and clones share one order, and the number in the name is that same index.
            EXPECT_EQ(behaviour->GetChild(i), clone);
            EXPECT_FALSE(clone->Managed());
            EXPECT_EQ(clone->LiveCount(), 0u);
        }
        // The node load set the source running.
        EXPECT_TRUE(entry.Source()->Started());
    }
}

TEST(SpawnOnDeath, EachDeathBurstsTheFirstIdleCloneAndOneWithoutAnIdleCloneSpawnsNothing)
{
    for (const std::string_view key : kKeys) {
        SCOPED_TRACE(key);
        BehaviourTestBed bed;
        // Two clones for three deaths: the first takes clone 0, the second clone 1 because 0 is
        // busy, and the third finds none idle and leaves both counts at 4.
        const TVSpawnOnDeathEntry& entry = *Load(bed, key, EntryLines("fountain", 2))->Entries()[0];
        Die(bed, {5, 6, 7});
        EXPECT_EQ(entry.Clone(0)->LiveCount(), 4u);
        EXPECT_EQ(entry.Clone(1)->LiveCount(), 0u);
        Die(bed, {8, 9, 10});
        EXPECT_EQ(entry.Clone(1)->LiveCount(), 4u);
        Die(bed, {0, 0, 0});
        EXPECT_EQ(entry.Clone(0)->LiveCount(), 4u);
        EXPECT_EQ(entry.Clone(1)->LiveCount(), 4u);
        // The command block ran at every death, the third too.
        EXPECT_EQ(Deaths(bed), 3);
        bed.Frames(2);
        EXPECT_TRUE(entry.Clone(0)->Started());
    }
}

TEST(SpawnOnDeath, ABurstStandsAtTheDeathPointInTheTemplatesOrientation)
{
    BehaviourTestBed bed;
    const TVSpawnOnDeathEntry& entry = *Load(bed, kPSSpawnOnDeathKey)->Entries()[0];
    // The template's matrix is copied before the death, to compare with the clone's afterwards.
    // Rows 0 to 2 hold the orientation and must match; row 3 is the place and must be the death
    // point (5, 6, 7), not the template's (1, 2, 3).
    const Matrix shape = entry.Spawn()->Desc().Shape().GetNode()->GetWorldMatrix();
    Die(bed, {5, 6, 7});
    const Matrix burst = entry.Clone(0)->Desc().Shape().GetNode()->GetWorldMatrix();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(burst.m[row][column], shape.m[row][column]) << row << "," << column;
    EXPECT_FLOAT_EQ(burst.m[3][0], 5);
    EXPECT_FLOAT_EQ(burst.m[3][1], 6);
    EXPECT_FLOAT_EQ(burst.m[3][2], 7);
    // The particles themselves have to start there too, not just the shape node. The tolerance
    // leaves room for rounding in the transform.
    for (const Vector3& p : entry.Clone(0)->FindStream(particle_stream::kPosition)->As<Vector3>()) {
        EXPECT_NEAR(p.x, 5, 1e-4);
        EXPECT_NEAR(p.y, 6, 1e-4);
        EXPECT_NEAR(p.z, 7, 1e-4);
    }
}

TEST(SpawnOnDeath, TheClonesFollowTheTemplateIntoItsNewLayerGroup)
{
    BehaviourTestBed bed;
    const TVSpawnOnDeathEntry& entry = *Load(bed, kPSSpawnOnDeathKey)->Entries()[0];
    // Only the template is moved, after the load, and the clones are checked without a frame, so
    // the change has to reach them at once.
    AtlasNodeSetLayerIndex(entry.Spawn(), 6);
    for (std::size_t i = 0; i < entry.CloneCount(); ++i)
        EXPECT_EQ(entry.Clone(i)->GetLayerGroup(), 6) << i;
}

TEST(SpawnOnDeath, ACommandBlockThatFreesTheSpawnSystemLeavesTheEntryReadingNil)
{
    BehaviourTestBed bed;
    // The command removes the spawn system in the middle of the death report that runs it. It is
    // registered before the load that brings in the block calling it.
    bed.scripts.RegisterCommand("DropSparks", [&bed](TVScriptCall&) {
        bed.scene.RemoveObject(bed.Find<TVParticleSystem>("sparks"), TVSceneList::Node);
    });
    NodeRecipe node;
    node.objects = [](NodeBuilder& b) {
        b.ParticleSystem("fountain");
        b.ParticleSystem("sparks", Sparks());
        b.CommandBlock("on_death", {"DropSparks()"});
    };
    node.behaviours.push_back({std::string(kPSSpawnOnDeathKey), EntryLines(), {}});
    bed.Load(kNode, node);
    const TVSpawnOnDeathEntry& entry = *bed.Find<TVAIPSSpawnOnDeath>(kPSSpawnOnDeathKey)->Entries()[0];
    Die(bed, {1, 1, 1});
    // The entry must notice the removal and give null. That clone 0 stays empty shows the block
    // runs before the burst: the other way round it would hold 4 particles.
    EXPECT_EQ(entry.Spawn(), nullptr);
    EXPECT_EQ(entry.Clone(0)->LiveCount(), 0u);
    // A second death, now with no spawn system left, has to pass through the same path, and so do
    // the frames after it.
    Die(bed, {1, 1, 1});
    bed.Frames(2);
}

TEST(SpawnOnDeath, ASharedSourceOutlivingTheBehaviourCallsNothingFreed)
{
    BehaviourTestBed bed;
    auto fountain = std::make_unique<TVParticleSystem>(bed.contexts.particles);
    TVStream record = TVStream::FromBytes(testkit::ParticleSystemRecord({}), "fountain");
    fountain->LoadFromStream(record);
    fountain->SetName("fountain");
    // The shared list keeps the system when the node goes. The raw pointer is taken here because
    // the unique_ptr has been moved from.
    auto* shared = static_cast<TVParticleSystem*>(bed.scene.AddObject(std::move(fountain), TVSceneList::Shared));
    Load(bed, kPSSpawnOnDeathKey, EntryLines("shared.fountain"));
    bed.Load({1, 1, 20});
    // The behaviour and its entry went with the node, but the source can still report. The count
    // of 0 shows that the entry no longer listens; a listener left behind would be called after it
    // was freed.
    shared->Desc().Death().Report({1, 2, 3});
    bed.Frames(2);
    EXPECT_EQ(Deaths(bed), 0);
}

TEST(SpawnOnDeath, ASourceFreedFirstLeavesTheEntryReadingNil)
{
    BehaviourTestBed bed;
    const TVSpawnOnDeathEntry& entry = *Load(bed, kPSSpawnOnDeathKey)->Entries()[0];
    // The reverse order of the test above: the source goes while the behaviour lives on. The entry
    // must read null, and the behaviour must still get through frames, a reload and leaving the
    // node.
    bed.scene.RemoveObject(bed.Find<TVParticleSystem>("fountain"), TVSceneList::Node);
    EXPECT_EQ(entry.Source(), nullptr);
    bed.Frames(2);
    bed.Reload();
    bed.Frames(2);
    bed.Load({1, 1, 20});
}

TEST(SpawnOnDeath, EntriesWithoutASourceAreLeftOutAndCloneCountsAreBounded)
{
    struct Case {
        std::string_view name;
        testkit::MemberLines lines;
        std::size_t entries;
        std::size_t clones;
    };
    // Without a source there is nothing to listen to, so no entry is made. Without a spawn system
    // or clones the entry stays, because its command block still has to run at a death. A count of
    // 1,000,000 is cut to kMaxClones.
    const Case cases[] = {
        {"no source", EntryLines("nothing_here"), 0, 0},
        {"no spawn system", EntryLines("fountain", 3, "nothing_here"), 1, 0},
        {"no clones", EntryLines("fountain", 0), 1, 0},
        {"a huge count", EntryLines("fountain", 1'000'000), 1, TVAIPSSpawnOnDeath::kMaxClones},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourTestBed bed;
        TVAIPSSpawnOnDeath* behaviour = Load(bed, kPSSpawnOnDeathKey, c.lines);
        ASSERT_EQ(behaviour->Entries().size(), c.entries);
        EXPECT_EQ(behaviour->GetChildCount(), c.clones);
        // With no entry the death would reach nobody, so the count of 1 is expected only where an
        // entry was made.
        if (c.entries > 0) {
            Die(bed, {1, 1, 1});
            EXPECT_EQ(Deaths(bed), 1);
        }
        bed.Frames(2);
    }
}

std::vector<BehaviourCase> SpawnCases()
{
    std::vector<BehaviourCase> cases;
    for (const std::string_view key : kKeys) {
        BehaviourCase c;
        c.key = std::string(key);
        c.node = kNode;
        c.objects = SparksNode;
        // The full set of members for one entry, the same for both keys; the robustness table is
        // derived from it.
        c.members = {{"m_particle.size", "u32", "1", 1},
                     {"m_particle.item[0].m_psSource", "string", kN + "fountain"},
                     {"m_particle.item[0].m_psSpawn", "string", kN + "sparks"},
                     {"m_particle.item[0].m_commandBlock", "string", kN + "on_death"},
                     {"m_particle.item[0].m_nbrOfClones", "u32", "2"},
                     {"m_particle.item[0].m_cloneSrcBlendMode", "u32", "5"},
                     {"m_particle.item[0].m_cloneDestBlendMode", "u32", "6"}};
        cases.push_back(std::move(c));
    }
    return cases;
}

TEST(SpawnOnDeath, EveryCaseLoadsRunsAndLeavesItsNode)
{
    for (const BehaviourCase& behaviour : SpawnCases()) {
        SCOPED_TRACE(behaviour.key);
        RunRobustnessTable(behaviour, RobustnessTable(behaviour), [](BehaviourTestBed& bed, const RobustnessCase&) {
            // A case of the table may leave the node without a usable fountain, so both the system
            // and its description are checked before Desc() is used. Where they exist, a death
            // goes through the entry before the node is left.
            if (auto* fountain = bed.Find<TVParticleSystem>("fountain"); fountain && fountain->Description())
                fountain->Desc().Death().Report({1, 1, 1});
            bed.Load({1, 1, 20});
            bed.Frames(3);
        });
    }
}

TEST(SpawnOnDeath, EveryFullManifestBindsQuietly)
{
    for (const BehaviourCase& behaviour : SpawnCases()) {
        SCOPED_TRACE(behaviour.key);
        ExpectManifestBindsQuietly(behaviour);
    }
}

}  // namespace
}  // namespace vt::gametest
