/*
 * Assembles what the viewer loads nodes with, in dependency order: the catalog collects class
 * offers, the registry is filled from it, and the loader registry and node loader are built on
 * that registry. One behaviour context, owned by the engine, ties the parts together: the
 * factories keep its address, and its loader pointers are filled in last. The script commands are
 * gathered as rows from several subsystems and registered once, sharing one command-block runner
 * with the command-block class. Teardown frees the node loader first and the registry after
 * everything built on it.
 */
#include "game/viewer_engine.h"

#include "app/model/services.h"
#include "core/animation/animation_classes.h"
#include "core/loading/class_registry.h"
#include "game/ages/vizev/vizev_behaviours.h"
#include "game/ages/vorer/vorer_behaviours.h"
#include "game/ages/vudurir/vudurir_behaviours.h"
#include "game/ages/zazuvur/zazuvur_behaviours.h"
#include "game/interface/cursor_seam.h"
#include "game/interface/interface_behaviours.h"
#include "game/interface/world_route_handlers.h"
#include "platform/gfx/device.h"
#include "render/frame/render_layers.h"
#include "render/effects/effect_procedures.h"
#include "render/effects/screen_effects.h"
#include "render/hierarchy/hierarchy_post_load.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/particles/particle_procedures.h"
#include "render/render_contexts.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Without contexts or a device this gives default-made caps, so the context's deviceCaps field is
// filled in either case.
gfx::Caps DeviceCapsOf(const TVRenderContexts* render)
{
    if (render == nullptr || render->Services().device == nullptr)
        return {};
    return render->Services().device->GetDeviceCaps();
}

}  // namespace

// The node loader's way to the renderer. Layers and contexts may be null, which turns their step
// into nothing, while the click dispatcher is a reference and so blocking works without a renderer
// too.
class TVViewerEngine::RenderServices final : public TVNodeRenderServices {
public:
    RenderServices(TVRenderLayers* layers, TVClickDispatcher& clicks, TVRenderContexts* render)
        : m_layers(layers), m_clicks(clicks), m_render(render)
    {
    }
    void ClearShadowGeometry() override
    {
        if (m_render != nullptr)
            m_render->Effects().Shadow().SetGeometry(nullptr);
    }
    void SortLayer8() override
    {
        if (m_layers != nullptr)
            m_layers->SortLayer8();
    }
    void BlockClicks() override { m_clicks.Block(); }
    void UnblockClicks() override { m_clicks.Unblock(); }

private:
    TVRenderLayers* m_layers;
    TVClickDispatcher& m_clicks;
    TVRenderContexts* m_render;
};

// The scene, clock, event registry and file system are dereferenced here and must exist; the other
// services are handed on as plain pointers. The context takes the address of m_warnings before
// that member is constructed, which is fine as long as nothing uses it through the context until
// the initialiser list is done.
TVViewerEngine::TVViewerEngine(Services& services, TVShellServices* shell, TVNodeFadeSink* fade,
                               TVRenderLayers* layers, bool threeD, TVRenderContexts* render)
    : m_services(services),
      m_render(render),
      m_clicks(*services.eventRegistry),
      m_context{.scene = *services.scene,
                .clock = *services.clock,
                .sound = services.sound.get(),
                .random = services.random,
                .installation = services.installation.get(),
                .settings = services.config.get(),
                .cameras = services.cameraController.get(),
                .input = services.inputManager.get(),
                .render = render,
                .deviceCaps = DeviceCapsOf(render),
                .globals = &services.nodeGlobals,
                .store = &m_store,
                .clicks = &m_clicks,
                .shell = shell,
                .warnings = &m_warnings,
                .geometrySet = render != nullptr ? &render->Effects().GeometrySet() : nullptr,
                .lens = render != nullptr ? &render->Effects().Lens() : nullptr,
                .projector = render != nullptr ? &render->Effects().Projector() : nullptr},
      m_warnings(*services.eventRegistry)
{
    // All offers go into the catalog before FillClassRegistry reads it below; a class offered
    // after that call would miss the registry's filling.
    RegisterCoreClasses(m_catalog);
    OfferGameBehaviours(m_catalog, m_context);
    RegisterCommandBlockClass(m_catalog, m_commands);
    RegisterAnimationClasses(m_catalog, m_context.clock);
    if (render != nullptr)
        render->OfferClasses(m_catalog);
    m_registry = std::make_unique<TVClassRegistry>(*services.scene, *services.fileSystem);
    m_gaps = FillClassRegistry(*m_registry, m_catalog, threeD);
    // The quality stamps look at the "quality" tables in 3-D mode only, at
    // the configuration's quality level; the settings hold none, so level 0.
    m_registry->SetQualityMode(threeD, kQualityLevel);
    if (render != nullptr)
        render->Attach(*m_registry);
    RegisterCommands(threeD);
    m_loaders = std::make_unique<TVLoaderRegistry>(*m_registry);
    m_renderServices = std::make_unique<RenderServices>(layers, m_clicks, render);

    TVNodeLoaderDeps deps;
    deps.scene = services.scene.get();
    deps.files = services.fileSystem.get();
    deps.registry = m_registry.get();
    deps.loaders = m_loaders.get();
    deps.clock = services.clock.get();
    deps.shell = shell;
    deps.camera = services.cameraController.get();
    deps.input = services.inputManager.get();
    deps.sound = services.sound.get();
    deps.render = m_renderServices.get();
    deps.fade = fade;
    deps.threeD = threeD;
    // Made before the interface seam, which is constructed with a reference to these handlers.
    m_routes = std::make_unique<TVWorldHandlerHolder>(TVWorldRouteDeps{m_context, *services.fileSystem, shell, {}});
    m_interface = std::make_unique<TVInterfaceCursorSeam>(m_context, *m_routes);
    deps.gameInterface = m_interface.get();
    TVScene* scene = services.scene.get();
    TVClassRegistry* registry = m_registry.get();
    deps.postLoad = [scene, registry] { AttachLoadedHierarchies(*scene, RegistryItemLoader(*registry)); };
    m_nodeLoader = std::make_unique<TVNodeLoader>(std::move(deps));
    // The loader needs the registry, whose factories already refer to this context, so these two
    // can only be set at the end. Factories made by MadeWith hold the context by reference and
    // therefore see the pointers; a copy taken earlier would not.
    m_context.nodes = m_nodeLoader.get();
    m_context.loader = m_nodeLoader.get();
}

void OfferGameBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context)
{
    OfferInterfaceBehaviours(catalog, context);
    OfferZazuvurBehaviours(catalog, context);
    OfferVorerBehaviours(catalog, context);
    OfferVizevBehaviours(catalog, context);
    OfferVudurirBehaviours(catalog, context);
}

// Users go before what they use: the loader was given raw pointers to the interface, the loader
// registry and the class registry. The render services it also points to are freed after this
// body, with the remaining members.
TVViewerEngine::~TVViewerEngine()
{
    m_nodeLoader.reset();
    m_interface.reset();
    m_routes.reset();
    m_loaders.reset();
    m_registry.reset();
}

void TVViewerEngine::RegisterCommands(bool threeD)
{
    TVScene* scene = m_services.scene.get();
    m_scripts.SetObjectResolver([scene](std::string_view path) { return scene->ResolvePath(path); });
    TVCoreCommandDeps deps;
    deps.cameras = m_services.cameraController.get();
    // The same runner the command-block class was registered with, so commands that act on blocks
    // reach the blocks run there.
    deps.blocks = &m_commands;
    deps.warnings = &m_warnings;
    TVConfig* settings = m_services.config.get();
    // Asked at each call, so a changed setting counts at once; without a configuration sounds are
    // on.
    deps.soundsOn = [settings] { return settings == nullptr || settings->Sounds(); };
    const std::vector<TVCommandRow> rows = EngineCommandRows(*scene, deps, m_render);
    RegisterCommandRows(m_scripts, rows, threeD);
    // Keeps the names that apply to this mode: with threeD false, a plain row stays and a
    // threeDOnly row is left out.
    for (const TVCommandRow& row : rows)
        if (threeD || !row.threeDOnly)
            m_commandNames.push_back(row.name);
}

// The row order is fixed here and carries over to CommandNames: core, renderer, particles,
// effects, then videos.
std::vector<TVCommandRow> EngineCommandRows(TVScene& scene, const TVCoreCommandDeps& core, TVRenderContexts* render)
{
    std::vector<TVCommandRow> rows = CoreCommandRows(core);
    // Takes its list by value, so the rows can be moved out of it rather than copied.
    auto append = [&rows](std::vector<TVCommandRow> more) {
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    append(RenderCommandRows(scene, render));
    // Both calls dereference the contexts, unlike RenderCommandRows, which is called with the
    // pointer even when it is null.
    if (render != nullptr) {
        append(ParticleCommandRows(render->Particles()));
        append(EffectCommandRows(render->Effects()));
    }
    append(VideoCommandRows(core.blocks));
    return rows;
}

// The order matters: the list is loaded and committed, new behaviours are bound, and only then are
// the objects activated, so activation finds the binding done.
void TVViewerEngine::LoadCommonObjects()
{
    TVLoadList& common = m_loaders->CommonList();
    m_loaders->LoadCommonList();
    common.Commit();
    m_registry->BindNewBehaviours();
    ActivateLoadedObjects(common);
}

void TVViewerEngine::ResetWorldHandlerFlag()
{
    m_routes->ResetFlag();
}

void TVViewerEngine::LoadSpecialList(TVEdition edition)
{
    m_loaders->LoadSpecialList(edition);
}

}  // namespace vt
