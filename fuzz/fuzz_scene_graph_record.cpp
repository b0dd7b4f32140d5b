// Loads the input as a scene-graph record: the low two bits of the first byte
// pick "atlas::Node", "ares::Matrix", a folder (type id 7) or a lightset (type
// id 20), the rest the file version. What loads is then walked: a node's
// copy, world matrices and render tasks, a folder's update.
#include <memory>

#include "core/file/stream.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/material_registry.h"
#include "render/material/effect.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/panorama/lightset.h"
#include "testkit/effect_record_writer.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

// Built on the first call and kept for the whole run, so the fixture is set up once and its
// registry, events and scene are shared by all inputs. Anything an input leaves in them is still
// there for the next one.
fuzz::MaterialRegistry& Shared()
{
    static fuzz::MaterialRegistry fixture(true);
    return fixture;
}

// Everything after the first line works on the copy, which puts the copy constructor to use and
// leaves the loaded node as it was. The local matrix is changed before the children are asked for
// their world matrices, so those are worked out under a parent that has just moved. The results
// are dropped: only the calls matter.
void Walk(TVSceneNode& node)
{
    TVSceneNode copy(node);
    std::vector<TVRenderTask*> tasks;
    copy.CollectRenderTasks(tasks);
    copy.SetLocalMatrix(MatTranslation({1, 2, 3}));
    for (std::size_t i = 0; i < copy.ChildCount(); ++i)
        copy.Child(i)->GetWorldMatrix();
    copy.FindByName("missing");
    copy.SetTreeVisible(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzz::MaterialRegistry& f = Shared();
    const std::uint8_t kind = data[0] & 3;
    // The upper six bits give 0 to 63, folded to 0 to 15. A first byte of 57 means kind 57 & 3 = 1
    // and version 57 >> 2 = 14. Only nodes and matrices use the version.
    const std::int32_t version = (data[0] >> 2) % 16;
    TVStream stream({reinterpret_cast<const std::byte*>(data + 1), size - 1}, "fuzz.scene");
    try {
        switch (kind) {
        case 0: {
            auto node = MakeResource<TVSceneNode>(&f.registry);
            node->LoadFromStream(stream, version);
            // Reached only when the load did not throw, so a half-read node is never walked.
            Walk(*node);
            break;
        }
        case 1: {
            TVMatrixResource matrix(&f.registry);
            matrix.LoadFromStream(stream, version);
            break;
        }
        case 2: {
            TVFolder folder(f.events, &f.registry);
            folder.LoadFromStream(stream);
            folder.Update();
            break;
        }
        // The mask leaves 0 to 3, so this is kind 3 alone.
        default: {
            TVLightset lightset(f.events, &f.scene);
            lightset.LoadFromStream(stream);
            // Switched on and off again, because the scene it works with outlives this lightset
            // and serves the next input.
            lightset.SetActive(true);
            lightset.SetActive(false);
            break;
        }
        }
    } catch (const TVStreamError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // The reverse of the split in the entry point: kind 1 with version 5 gives 1 | 20 = 21, which
    // reads back as 21 & 3 = 1 and 21 >> 2 = 5. Versions must stay below 16 to come back
    // unchanged.
    auto seed = [](std::uint8_t kind, std::int32_t version, const std::vector<std::byte>& body) {
        TVStreamWriter bytes;
        bytes.WriteU8(static_cast<std::uint8_t>(kind | version << 2));
        bytes.WriteBytes(body);
        return bytes.Take();
    };
    // Inline children are read at the registry's version, 0 outside files.
    testkit::SceneNodeRecord node = testkit::NodeChain(3);
    node.matrix[12] = 5;
    node.object = testkit::InlineObject{"ares::Effect", testkit::WriteEffectRecord({"", 0x4270010c, 0, {}, {}}, 0)};
    node.otherChildren = {{"ares::Matrix", testkit::WriteMatrixRecord({}, 0)}};
    // Two skipped entries come before the real ones, so the reader has to get past them correctly
    // to find the lightset and the nested folder. Both the inner and the outer list close with an
    // end entry.
    const testkit::FolderRecord folder{
        "lights",
        {testkit::SkippedFolderEntry(), testkit::SkippedNamedFolderEntry("x"),
         testkit::ObjectFolderEntry(20, testkit::WriteLightsetRecord({"lamp", 1, 0.5f, 0.25f, "global.none"})),
         testkit::ObjectFolderEntry(7, testkit::WriteFolderRecord({"inner", {testkit::EndFolderEntry()}, {}})),
         testkit::EndFolderEntry()},
        {}};
    return {
        seed(0, 0, testkit::WriteSceneNodeRecord(node, 0)),
        seed(0, 14, testkit::WriteSceneNodeRecord(testkit::NodeChain(1), 14)),
        seed(1, 5, testkit::WriteMatrixRecord({"pivot", testkit::kIdentityValues}, 5)),
        seed(2, 0, testkit::WriteFolderRecord(folder)),
        seed(2, 0, testkit::WriteFolderRecord(testkit::FolderChain(4))),
        seed(3, 0, testkit::WriteLightsetRecord({"hall", 2.0f, 1.0f, -1.0f, "global.lamp"})),
    };
}
