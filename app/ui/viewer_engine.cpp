/*
 * Builds what a node load needs from the shared services: a class catalogue, the registry filled
 * from it, the loaders for the common and special lists, and the node loader that is linked to
 * them. Construction runs in that order because each piece is handed earlier ones; the destructor
 * releases the node loader, the list loaders and the registry in reverse.
 */
#include "app/ui/viewer_engine.h"

#include "app/model/services.h"
#include "core/animation_classes.h"
#include "core/class_registry.h"
#include "core/hierarchy_post_load.h"
#include "render/render_layers.h"

namespace vt {

class TVViewerEngine::RenderHooks final : public TVNodeRenderHooks {
public:
    explicit RenderHooks(TVRenderLayers* layers) : m_layers(layers) {}
    void SortLayer8() override
    {
        if (m_layers != nullptr)
            m_layers->SortLayer8();
    }

private:
    TVRenderLayers* m_layers;
};

TVViewerEngine::TVViewerEngine(Services& services, TVShellServices* shell, TVNodeFadeSink* fade,
                               TVRenderLayers* layers, bool threeD)
    : m_services(services)
{
    RegisterCoreClasses(m_catalog);
    RegisterCommandBlockClass(m_catalog, m_commands);
    // Without a clock the animation classes stay out of the catalogue. Registrations belong before
    // FillClassRegistry, which is given the finished catalogue.
    if (services.clock)
        RegisterAnimationClasses(m_catalog, *services.clock);
    m_registry = std::make_unique<TVClassRegistry>(*services.scene, *services.fileSystem);
    m_gaps = FillClassRegistry(*m_registry, m_catalog, threeD);
    m_loaders = std::make_unique<TVLoaderRegistry>(*m_registry);
    m_renderHooks = std::make_unique<RenderHooks>(layers);

    TVNodeLoaderLinks links;
    links.scene = services.scene.get();
    links.files = services.fileSystem.get();
    links.registry = m_registry.get();
    links.loaders = m_loaders.get();
    links.clock = services.clock.get();
    links.shell = shell;
    links.camera = services.cameraController.get();
    links.input = services.inputManager.get();
    links.render = m_renderHooks.get();
    links.fade = fade;
    links.threeD = threeD;
    TVScene* scene = services.scene.get();
    TVClassRegistry* registry = m_registry.get();
    // The lambda keeps plain pointers, so the scene and the registry must outlive the node loader.
    links.postLoad = [scene, registry] { AttachLoadedHierarchies(*scene, RegistryItemLoader(*registry)); };
    m_nodeLoader = std::make_unique<TVNodeLoader>(std::move(links));
}

TVViewerEngine::~TVViewerEngine()
{
    m_nodeLoader.reset();
    m_loaders.reset();
    m_registry.reset();
}

void TVViewerEngine::LoadCommonObjects()
{
    // One list is loaded, committed and then activated; new behaviours are bound in between, so
    // that activation comes after the binding.
    TVLoadList& common = m_loaders->CommonList();
    m_loaders->LoadCommonList();
    common.Commit();
    m_registry->BindNewBehaviours();
    ActivateLoadedObjects(common);
}

void TVViewerEngine::LoadSpecialList(std::uint8_t editionMode)
{
    m_loaders->LoadSpecialList(editionMode);
}

}  // namespace vt
