#pragma once
// What the fuzz targets of the hierarchy family share: a class registry with
// the texture, material, primitive and hierarchy classes (no device: nothing
// reaches a screen), and a node archive made anew for each input, holding the
// input as the item the record under test names.

#include <string>
#include <string_view>
#include <vector>

#include "core/camera/camera.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "render/frame/render_state_cache.h"
#include "render/hierarchy/hierarchy_classes.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "render/mesh/primitive.h"
#include "render/texture/texture_record.h"
#include "testkit/m4b_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt::fuzz {

struct HierarchyEngine {
    testkit::TempDir dir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClock clock{&events};
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext materials{cache, transforms};
    TVTextureContext textures;
    TVPrimitiveContext primitives;
    TVHierarchyContext hierarchies;
    TVClassCatalog catalog;
    TVClassRegistry registry{scene, files};
    int mounts = 0;

    HierarchyEngine()
    {
        primitives.SetCache(&cache);
        primitives.SetTransforms(&transforms);
        hierarchies.clock = &clock;
        OfferTextureRecordClass(catalog, textures);
        OfferMaterialClasses(catalog, materials);
        OfferPrimitiveClasses(catalog, primitives);
        OfferHierarchyClasses(catalog, hierarchies);
        FillClassRegistry(registry, catalog, true);
        JoinHotspotsToScene(registry);
        scene.SetCurrentNodeName("w1_z01_n010");
    }

    // "/node" holds the files given, and nothing of the input before.
    void MountNode(const testkit::M4BFolder& node)
    {
        scene.ClearAll();
        files.Unmount("/node");
        files.Unmount("/loading");
        files.MountExternal(dir.WriteFile("node" + std::to_string(++mounts % 2) + ".m4b",
                                          testkit::WriteFolderTableArchive(node)),
                            "/node");
    }
};

}  // namespace vt::fuzz
