#pragma once
// The class registry of the material fuzz targets: it makes the materials and
// the texture records they name, on a render-state cache without a device.
// Made once per target and kept, as the classes do not change.

#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/texture/texture_record.h"

namespace vt::fuzz {

struct MaterialRegistry {
    // With `coreClasses`, the engine's own classes (nodes, matrices, folders,
    // lightsets) besides.
    explicit MaterialRegistry(bool coreClasses)
    {
        TVClassCatalog catalog;
        if (coreClasses)
            RegisterCoreClasses(catalog);
        OfferTextureRecordClass(catalog, textures);
        OfferMaterialClasses(catalog, context);
        FillClassRegistry(registry, catalog, true);
    }

    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext context{cache, transforms};
    TVTextureContext textures;
};

}  // namespace vt::fuzz
