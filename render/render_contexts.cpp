/*
 * Wires the renderer's shared contexts to one another and to the services they are given. The
 * constructor makes each context after those whose pointers it takes, and the destructor frees
 * them in reverse. OfferClasses then hands the contexts to the class factories, and Attach ties a
 * registry to the interface layer, the scene and the sprite groups; the remaining methods pass a
 * call on to one context. Contexts, hooks and factories hold plain pointers into this object, so
 * it has to stay in place and outlive what was made through it.
 */
#include "render/render_contexts.h"

#include <cassert>

#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/math/program_random.h"
#include "platform/gfx/device.h"
#include "render/effects/screen_effects.h"
#include "render/frame/hand_click_overlay.h"
#include "render/frame/hit_mask.h"
#include "render/frame/render_layers.h"
#include "render/frame/sprite_overlay.h"
#include "render/hierarchy/hierarchy_classes.h"
#include "render/material/effect.h"
#include "render/material/internal_effect.h"
#include "render/material/shader_loader.h"
#include "render/mesh/primitive.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_system.h"
#include "render/texture/picture_texture.h"
#include "render/texture/render_target.h"
#include "render/texture/texture_record.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "render/widget/font.h"
#include "render/widget/interface_layer.h"
#include "render/widget/widget_painter.h"

namespace vt {

namespace {

// A sprite group's children, made by the class registry as the children of
// any record are.
class TVRegistryDataEntries final : public TVDataEntryFactory {
public:
    explicit TVRegistryDataEntries(TVClassRegistry& registry) : m_registry(registry) {}
    TVBase* CreateDataEntryWithOwner(std::uint32_t typeId, TVStream& stream, TVBase& owner) override
    {
        // The entry goes into the owner's own child list, and the owner is passed along as its
        // parent object.
        return m_registry.CreateDataEntry(static_cast<std::int32_t>(typeId), stream, owner.Children(), &owner);
    }

private:
    // Not owned. The registry is freed before the contexts, and destroying this object does not
    // touch it.
    TVClassRegistry& m_registry;
};

}  // namespace

TVRenderContexts::TVRenderContexts(const TVRenderDeps& services) : m_services(services)
{
    // Checked only in builds with assertions. Sound, visibility, the generator, the sprite host
    // and the toggles may be empty and are not listed.
    assert(services.device && services.cache && services.transforms && services.layers && services.cameras &&
           services.clock && services.events && services.files);
    gfx::Device& device = *services.device;
    // The same pair of layers and cameras goes to each context whose classes are drawables.
    const TVDrawableDeps host{services.layers, services.cameras};

    // A plain member whose address is handed out below, so the device is set before anyone
    // receives it.
    m_textures.device = &device;
    // The targets and the shader loader come before the materials, which keep pointers to both.
    m_targets = std::make_unique<TVRenderTargetContext>(device, *services.transforms, services.screenSize);
    m_shaders = std::make_unique<TVShaderLoader>(&device, *services.files);
    m_materials = std::make_unique<TVMaterialContext>(*services.cache, *services.transforms, &device);
    // The material context is completed by these setters before the hit mask, the panorama and the
    // later contexts receive its address.
    m_materials->SetCaps(device.GetDeviceCaps());
    m_materials->SetClock(services.clock);
    m_materials->SetTextures(&m_textures);
    m_materials->SetTargets(m_targets.get());
    m_materials->SetShaders(m_shaders.get());

    m_hitMask = std::make_unique<TVHitMask>(
        TVHitMaskDeps{&device, services.cache, services.transforms, m_targets.get(), m_materials.get()});
    // Initialised before the layers get it, so they do not see a mask that is not ready.
    m_hitMask->Init();
    services.layers->SetHitMask(m_hitMask.get());

    TVPanoramaDeps panorama;
    panorama.device = &device;
    panorama.cache = services.cache;
    panorama.transforms = services.transforms;
    panorama.materials = m_materials.get();
    panorama.textures = &m_textures;
    panorama.host = host;
    panorama.hitMask = m_hitMask.get();
    panorama.clock = services.clock;
    panorama.water = services.waterShown;
    // Moved because the struct carries a std::function; it is not used again.
    m_panorama = std::make_unique<TVPanoramaContext>(std::move(panorama));

    m_primitives = std::make_unique<TVPrimitiveContext>(&device);
    m_primitives->SetCache(services.cache);
    m_primitives->SetTransforms(services.transforms);
    m_primitives->SetCameras(services.cameras);

    m_painter = std::make_unique<TVWidgetPainter>(device, *services.cache, *services.transforms);
    // The painter sets stage and blend states behind the materials' backs.
    TVMaterialContext* materials = m_materials.get();
    // The hook captures the material context's pointer by value. The destructor frees the painter
    // before the materials, so the pointer holds for as long as the hook can run. Forgetting the
    // last effect and class makes the next material set its states in full.
    m_painter->SetStatesReplacedHook([materials] {
        materials->SetLastEffect(nullptr);
        materials->ForgetMaterialClass();
    });
    m_interface.widgets = {host, m_painter.get()};
    // A null sound service is passed on as it is; the videos are then silent.
    m_interface.videos = {&m_textures, services.sound, &m_videoManager};
    m_fonts = std::make_unique<TVFontList>(*services.events, *services.files, m_textures);
    // Copies the widget context, so m_interface.widgets and the font list have to be filled in
    // first.
    m_textAreas = {m_interface.widgets, m_fonts.get()};
    m_hierarchies = {host, &device, services.meshesShown, services.clock};
    m_interfaceLayer = std::make_unique<TVInterfaceLayer>(*services.events, host, m_painter.get(), services.panelsShown);

    TVParticleDeps particles;
    particles.host = host;
    particles.events = services.events;
    particles.clock = services.clock;
    particles.device = &device;
    particles.cache = services.cache;
    particles.transforms = services.transforms;
    particles.particlesShown = services.particlesShown;
    particles.meshesShown = services.meshesShown;
    // Captures the generator itself and not services, which is a reference to the constructor's
    // argument and may be gone when a particle asks for a number. Without a generator the function
    // stays empty.
    if (TVProgramRandom* random = services.random)
        particles.uniform = [random] { return random->NextFloat(); };
    // The quads set stage and blend states behind the materials' backs.
    particles.statesReplaced = [materials] {
        materials->SetLastEffect(nullptr);
        materials->ForgetMaterialClass();
    };
    m_particles = std::make_unique<TVParticleContext>(std::move(particles));

    // Takes the address of the finished material context, as the video surfaces do next.
    m_animatedTextures = {m_materials.get(), &m_textures};
    m_videoSurfaces = std::make_unique<TVVideoSurfaceContext>(TVVideoSurfaceContext::Deps{
        host, &device, services.cache, services.transforms, m_materials.get(), services.visibility,
        services.panelsShown});

    TVScreenEffectDeps effects;
    effects.device = &device;
    effects.cache = services.cache;
    effects.transforms = services.transforms;
    effects.targets = m_targets.get();
    effects.layers = services.layers;
    effects.cameras = services.cameras;
    effects.events = services.events;
    effects.textures = &m_textures;
    effects.files = services.files;
    // Same rule as for the painter and the particles: an effect that replaces states must make the
    // materials forget what they set last.
    effects.statesReplaced = [materials] {
        materials->SetLastEffect(nullptr);
        materials->ForgetMaterialClass();
    };
    m_effects = std::make_unique<TVScreenEffects>(effects);
    m_handClick = std::make_unique<TVHandClickOverlay>(*services.events);
    // The layers keep a plain pointer; the destructor takes it back before the overlay is freed.
    services.layers->SetHandClickOverlay(m_handClick.get());
    m_sprites = std::make_unique<TVSpriteOverlay>(*services.cache, *services.transforms);
    m_sprites->SetHost(services.spriteHost);
    // Only the material class is forgotten here; unlike in the three hooks above, the last effect
    // stays remembered.
    m_sprites->SetMaterialClassReset([materials] { materials->ForgetMaterialClass(); });
    // Installed last, once the host and the reset hook are in place.
    services.layers->SetSpriteOverlay(m_sprites.get());
}

TVRenderContexts::~TVRenderContexts()
{
    // In the reverse order of the making; the layers forget what they draw
    // before it goes.
    m_services.layers->SetSpriteOverlay(nullptr);
    m_sprites.reset();
    m_services.layers->SetHandClickOverlay(nullptr);
    m_handClick.reset();
    // The effects, the particles and the painter have hooks that call into the materials, so they
    // must all be gone before m_materials is reset.
    m_effects.reset();
    m_videoSurfaces.reset();
    m_particles.reset();
    m_interfaceLayer.reset();
    m_fonts.reset();
    m_painter.reset();
    m_primitives.reset();
    m_panorama.reset();
    // The mask was installed in the layers by the constructor and is withdrawn before it is freed.
    // It goes ahead of the materials and targets, whose pointers it was given.
    m_services.layers->SetHitMask(nullptr);
    m_hitMask.reset();
    m_materials.reset();
    m_shaders->Clear();
    m_shaders.reset();
    m_targets.reset();
}

void TVRenderContexts::OfferClasses(TVClassCatalog& catalog)
{
    // The contexts are passed by reference, so the catalog, and the registries filled from it,
    // must not be used once this object is gone.
    OfferTextureRecordClass(catalog, m_textures);
    OfferMaterialClasses(catalog, *m_materials);
    OfferPanoramaClasses(catalog, *m_panorama);
    OfferPrimitiveClasses(catalog, *m_primitives);
    OfferInterfaceClasses(catalog, m_interface);
    OfferTextAreaClass(catalog, m_textAreas);
    OfferHierarchyClasses(catalog, m_hierarchies);
    OfferParticleClasses(catalog, *m_particles);
    OfferAnimatedTextureClass(catalog, m_animatedTextures);
    OfferVideoSurfaceClass(catalog, *m_videoSurfaces);
    OfferPictureTextureClass(catalog, m_textures);
    // The factory captures this and reads the sprite overlay and m_groupEntries when a group is
    // made, not when the class is offered. Attach may therefore follow OfferClasses, but must come
    // before the first sprite group is made, which would otherwise get a null child factory.
    catalog.AddTypeId(static_cast<std::int32_t>(TVGroupDrawable::kTypeId),
                      {"TVGroupDrawable", [this](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVGroupDrawable>(c.registry.Events(), m_hierarchies.host,
                                                                    m_sprites.get(), m_groupEntries.get());
                       }});
}

void TVRenderContexts::Attach(TVClassRegistry& registry)
{
    TVInterfaceLayer* layer = m_interfaceLayer.get();
    // The hook captures the layer's pointer and runs for objects of any class, so the cast picks
    // out the widgets. One with a parent widget is not added; only the top of each widget tree
    // joins the layer.
    registry.AddInsertHook([layer](TVBase& object, TVSceneList) {
        if (auto* widget = dynamic_cast<TVWidget*>(&object); widget != nullptr && widget->ParentWidget() == nullptr)
            layer->AddWidget(*widget);
    });
    JoinHotspotsToScene(registry);
    // Replaces the factory of an earlier Attach. Sprite groups are handed its plain pointer when
    // they are made.
    m_groupEntries = std::make_unique<TVRegistryDataEntries>(registry);
}

bool TVRenderContexts::BindShaderAssembler()
{
    // This is the same loader the constructor gave to the materials, so binding it here, or
    // setting its folder in InitShaderLoader, takes effect for them too.
    return m_shaders->BindAssembler();
}

void TVRenderContexts::InitShaderLoader(const std::filesystem::path& systemFolder)
{
    m_shaders->Init(systemFolder);
}

void TVRenderContexts::SetLightsetsEnabled(bool enabled)
{
    m_materials->SetLightsetsEnabled(enabled);
}

void TVRenderContexts::LoadFont(std::string_view name)
{
    // The lookup makes repeated calls with one name harmless: the second finds the font and loads
    // nothing.
    if (m_fonts->FindFont(name) == nullptr)
        m_fonts->LoadFont(name);
}

void TVRenderContexts::ClearFonts()
{
    m_fonts->Clear();
}

void TVRenderContexts::BeginFrame()
{
    m_materials->BeginFrame();
}

void TVRenderContexts::AdvanceVideos(TVScene& scene, double seconds)
{
    // The qualifier is needed: inside the class the plain name finds this method, which would call
    // itself, and not the free function.
    vt::AdvanceVideos(scene, seconds);
}

void TVRenderContexts::UpdateWhenVisible()
{
    m_effects->UpdateWhenVisible();
}

}  // namespace vt
