/*
 * Checks how a class registry is filled from fixed tables and a catalog of offered classes. The
 * tables say which type ids, behaviour keys and class names exist, and the catalog supplies
 * factories for some; FillClassRegistry registers what appears in both, and returns and logs what
 * is left over on either side. The threeD switch decides whether entries marked for 3-D take part.
 * The last test goes on to load objects from an archive through a filled registry.
 */
#include "core/loading/class_catalog.h"

#include <gtest/gtest.h>

#include <set>

#include "core/file/archive_fs.h"
#include "core/loading/load_lists.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::LogCapture;

class Behaviour : public TVAIObject {
public:
    using TVAIObject::TVAIObject;
};

class Data : public TVResource {
public:
    void LoadFromStream(TVStream&) override {}
};

TEST(ClassTablesTest, TablesHoldTheGamesIdsAndNamesOnceEach)
{
    EXPECT_EQ(TypeIdTable().size(), 40u);
    std::set<std::int32_t> ids;
    for (const TVTypeIdSlot& slot : TypeIdTable()) {
        EXPECT_GE(slot.typeId, TVClassRegistry::kFirstTypeId);
        EXPECT_LE(slot.typeId, TVClassRegistry::kLastTypeId);
        // insert reports false in second for an id already present, so a repeated row fails here.
        EXPECT_TRUE(ids.insert(slot.typeId).second) << slot.typeId;
    }
    for (std::int32_t always : {6, 7, 8, 14, 15, 40, 65})
        EXPECT_FALSE(FindTypeIdSlot(always)->threeDOnly) << always;
    for (std::int32_t none : {1, 2, 4, 5, 9, 11, 16, 17, 18, 21, 23, 28, 30, 32, 33, 34, 35, 36, 38, 51, 53, 54, 57,
                              62, 63, 66})
        EXPECT_EQ(FindTypeIdSlot(none), nullptr) << none;

    const auto keys = BehaviourKeys();
    EXPECT_EQ(keys.size(), 298u);
    // A set drops duplicates, so equal sizes mean that no key occurs twice.
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), 298u);
    EXPECT_EQ(keys[0], "aioptionsmanager");
    EXPECT_EQ(keys[1], "aiusercontrols");
    EXPECT_EQ(keys.back(), "sounddevice");
    EXPECT_EQ(EngineTypeNames().size(), 21u);
    EXPECT_EQ(EngineTypeNames().front(), "atlas::Node");
    EXPECT_EQ(SoundTypeNames().size(), 6u);
    EXPECT_EQ(SoundTypeNames().back(), "snd::VirtualPanning");
}

class ClassTablesFillTest : public ::testing::Test {
protected:
    ClassTablesFillTest()
    {
        // Supplies ids 40 and 65, which the cases below expect although this fixture does not add
        // them itself.
        RegisterCoreClasses(catalog);
        catalog.AddTypeId(15, {"TVCubeNode", MakeObjectFactory<TVStateVariable>()});   // always
        catalog.AddTypeId(20, {"TVLightset", MakeObjectFactory<TVStateVariable>()});   // 3-D only
        catalog.AddTypeId(9, {"Stray", MakeObjectFactory<TVStateVariable>()});         // no such id
        catalog.AddBehaviour("aiusercontrols", MakeBehaviourFactory<Behaviour>());    // always
        catalog.AddBehaviour("aimainmenu", MakeBehaviourFactory<Behaviour>());        // 3-D only
        catalog.AddBehaviour("aiunknown", MakeBehaviourFactory<Behaviour>());         // not a key
        catalog.AddObjectClass("atlas::Node", MakeDataFactory<Data>());
        catalog.AddSoundValueClass("snd::VirtualPanning", MakeDataFactory<Data>());
    }

    LogCapture log;
    TVEventRegistry events;
    // The scene is built on events, and the registry on scene and files, so they must be declared
    // in this order.
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVClassCatalog catalog;
};

TEST_F(ClassTablesFillTest, RegistersWhatTheTablesListAndAModuleOffers)
{
    struct Case {
        bool threeD;
        std::vector<std::int32_t> registered;
        std::vector<std::string_view> behaviours;
        std::size_t missingTypeIds;
        std::size_t missingKeys;
    };
    // The gaps are the table entries in play less the ones offered. Without 3-D, 7 ids count and
    // 15, 40 and 65 are offered, leaving 4; with it, 40 - 4 = 36 ids and 298 - 2 = 296 keys
    // remain. Id 20 and aimainmenu are skipped without 3-D, but the tables know them, so they do
    // not appear in unlisted.
    for (const Case& c : {Case{false, {15, 40, 65}, {"aiusercontrols"}, 4 /* 6 7 8 14 */, 1 /* aioptionsmanager */},
                          Case{true, {15, 20, 40, 65}, {"aiusercontrols", "aimainmenu"}, 36, 296}}) {
        TVClassRegistry fresh(scene, files);
        const TVClassTableGaps gaps = FillClassRegistry(fresh, catalog, c.threeD);
        // The whole id range is walked, so an id registered by mistake fails as well as one that
        // is absent.
        for (std::int32_t id = TVClassRegistry::kFirstTypeId; id <= TVClassRegistry::kLastTypeId; ++id) {
            const bool expected = std::find(c.registered.begin(), c.registered.end(), id) != c.registered.end();
            EXPECT_EQ(fresh.TypeIdClass(id) != nullptr, expected) << id << " threeD " << c.threeD;
        }
        EXPECT_EQ(fresh.BehaviourClasses().Count(), c.behaviours.size());
        for (std::size_t i = 0; i < c.behaviours.size(); ++i)
            EXPECT_EQ(fresh.BehaviourClasses().NameAt(i), c.behaviours[i]);
        EXPECT_EQ(fresh.ObjectClasses().IndexOf("atlas::Node"), 0);
        EXPECT_EQ(fresh.SoundValueClasses().IndexOf("snd::VirtualPanning"), 0);
        EXPECT_EQ(gaps.typeIds.size(), c.missingTypeIds);
        EXPECT_EQ(gaps.behaviourKeys.size(), c.missingKeys);
        EXPECT_EQ(gaps.objectClasses.size(), 20u);
        EXPECT_EQ(gaps.soundValueClasses.size(), 5u);
        EXPECT_EQ(gaps.unlisted, (std::vector<std::string>{"type id 9", "behaviour key aiunknown"}));
    }
    // The log spans both passes of the loop, so lines common to both count 2, while the one with
    // 296 keys comes from the 3-D pass alone.
    EXPECT_EQ(log.Count("Class registry: no class yet for type ids"), 2u);
    EXPECT_EQ(log.Count(" 6 (TVCommandBlock), 7 (TVFolder)"), 2u);
    EXPECT_EQ(log.Count("no class yet for 296 behaviour keys: aioptionsmanager, ccstatemachine"), 1u);
    EXPECT_EQ(log.Count("WARNING: Class registry: not in the class tables, not registered: type id 9"), 2u);
}

TEST_F(ClassTablesFillTest, CoreClassesLoadFromTheirRecords)
{
    FillClassRegistry(registry, catalog, true);
    testkit::M4BFolder archive;
    TVValue value(TVValueKind::S32);
    value.SetS32(-12);
    // The number given to ObjectRecord selects the class: 40 makes a state variable, 65 a quality
    // object. The archive is mounted at /node and objects are asked for without .bin, so
    // objects/v.bin is loaded as /node/objects/v.
    archive.AddFile("objects/v.bin", testkit::ObjectRecord(40, testkit::StateVariableRecord("state.vorer.x", value)));
    archive.AddFile("objects/q.bin", testkit::ObjectRecord(65, testkit::QualityRecord("quality", {})));
    testkit::TempDir dir;
    ASSERT_TRUE(files.MountExternal(dir.WriteFile("n.m4b", testkit::WriteFolderTableArchive(archive)), "/node"));

    auto* variable = dynamic_cast<TVStateVariable*>(registry.LoadObject("/node/objects/v", TVLoadScope::Global));
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->Name(), "state.vorer.x");
    EXPECT_EQ(variable->GetS32(), -12);
    EXPECT_NE(dynamic_cast<TVQuality*>(registry.LoadObject("/node/objects/q", TVLoadScope::Global)), nullptr);
    EXPECT_FALSE(registry.TypeIdClass(65)->takesQualityStamp);
}

}  // namespace
}  // namespace vt
