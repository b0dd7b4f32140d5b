#pragma once
// Everything the renderer's classes of one device share, made together when
// the device starts and freed together before it goes: the texture, render
// target, material, panorama, primitive, hierarchy, widget, video, animated
// texture, panel, text-area and particle contexts, the shader loader, the
// hit mask, the widget painter, the font list, the interface layer, the video
// manager, the six screen effects, the hand-click overlay and the sprite
// overlay, the last three installed in the render layers. OfferClasses offers
// every renderer class the object lists load to a class catalog; Attach lets
// a class registry hand the top-level widgets it loads to the interface layer
// and the hotspots of its hotspot hierarchies to the scene, and makes the
// sprite groups' children through it.
//
// The scene's objects hold resources of these contexts: the scene must be
// emptied, and the registries attached or filled with the offers freed,
// before the contexts go.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "render/frame/group_drawable.h"
#include "render/hierarchy/node_drawable.h"
#include "render/texture/texture.h"
#include "render/video/animated_texture.h"
#include "render/video/video_manager.h"
#include "render/widget/widget_classes.h"
#include "render/widget/widget_text_area.h"

namespace vt {

namespace gfx {
class Device;
}

class TM4BFileSystem;
class TVCameraController;
class TVClassCatalog;
class TVClassRegistry;
class TVClock;
class TVFontList;
class TVHitMask;
class TVInterfaceLayer;
class TVMaterialContext;
class TVPanoramaContext;
class TVProgramRandom;
class TVParticleContext;
class TVPrimitiveContext;
class TVRenderLayers;
class TVRenderStateCache;
class TVRenderTargetContext;
class TVScene;
class TVScreenSize;
class TVScreenEffects;
class TVHandClickOverlay;
class TVShaderLoader;
class TVSoundServices;
class TVSpriteOverlay;
class TVSpriteOverlayHost;
class TVTransformState;
class TVVideoSurfaceContext;
class TVVisibilityRegistry;
class TVWidgetPainter;

// What the contexts are made with. Nothing is owned; everything but the sound
// services and the toggles is required and must outlive the contexts.
struct TVRenderDeps {
    gfx::Device* device = nullptr;
    TVRenderStateCache* cache = nullptr;
    TVTransformState* transforms = nullptr;
    TVRenderLayers* layers = nullptr;
    TVCameraController* cameras = nullptr;
    TVScreenSize* screenSize = nullptr;
    const TVClock* clock = nullptr;
    TVEventRegistry* events = nullptr;
    const TM4BFileSystem* files = nullptr;
    // The videos' sounds; null: videos are silent.
    TVSoundServices* sound = nullptr;
    // Where the panels say whether they are in view; null: they fire no view
    // events. It must outlive the scene's panels.
    TVVisibilityRegistry* visibility = nullptr;
    // The configuration's display toggles ("Meshes", "Panels", "Water",
    // "Particles"); an empty one reads as on, but for water, which is off
    // without a toggle.
    std::function<bool()> meshesShown;
    std::function<bool()> panelsShown;
    std::function<bool()> waterShown;
    std::function<bool()> particlesShown;
    // The program's generator, which the particle systems draw from; null:
    // the particle context's own sequence.
    TVProgramRandom* random = nullptr;
    // The "Sprites" toggle and the node the sprite overlay draws for; null:
    // the sprites show, with the camera of any node but world 6 zone 6. It
    // must outlive the contexts.
    const TVSpriteOverlayHost* spriteHost = nullptr;
};

class TVRenderContexts {
public:
    // The interface font the edition switch loads.
    static constexpr std::string_view kInterfaceFont = "vantorhune_18";

    explicit TVRenderContexts(const TVRenderDeps& services);
    ~TVRenderContexts();
    TVRenderContexts(const TVRenderContexts&) = delete;
    TVRenderContexts& operator=(const TVRenderContexts&) = delete;

    // Textures, materials and the scene graph, the panorama, the primitives
    // and lights, the hierarchies with their clip groups, hotspots and
    // loaders, the interface classes, the text area, the particle system, the
    // videos, the animated textures, the panels and the picture textures.
    void OfferClasses(TVClassCatalog& catalog);
    // The registry's top-level widgets join the interface layer as they load,
    // and its hotspot hierarchies' hotspots the scene. The registry must go
    // before the contexts.
    void Attach(TVClassRegistry& registry);

    // Binds the shader assembler; false: lightsets cannot work.
    bool BindShaderAssembler();
    // Where the shaders are looked for: the archives' "/common/shader", else
    // the system folder's "shader" folder.
    void InitShaderLoader(const std::filesystem::path& systemFolder);
    // The Lightsets option of the materials.
    void SetLightsetsEnabled(bool enabled);

    // Loads the font unless a font of that name is loaded already.
    void LoadFont(std::string_view name);
    void ClearFonts();

    // At the start of every frame: what the materials remember of the last
    // frame's setup is forgotten, so the first draw sets its states in full.
    void BeginFrame();
    // Once a tick: the scene's videos advance by the clock's step.
    void AdvanceVideos(TVScene& scene, double seconds);
    // The scene's visibility step of the frame, before the layers draw, with
    // the view camera current: the shadow's silhouette.
    void UpdateWhenVisible();

    const TVRenderDeps& Services() const { return m_services; }
    const TVTextureContext& Textures() const { return m_textures; }
    TVRenderTargetContext& Targets() const { return *m_targets; }
    TVShaderLoader& Shaders() const { return *m_shaders; }
    TVMaterialContext& Materials() const { return *m_materials; }
    TVHitMask& HitMask() const { return *m_hitMask; }
    TVPanoramaContext& Panorama() const { return *m_panorama; }
    TVPrimitiveContext& Primitives() const { return *m_primitives; }
    const TVHierarchyContext& Hierarchies() const { return m_hierarchies; }
    TVWidgetPainter& Painter() const { return *m_painter; }
    TVFontList& Fonts() const { return *m_fonts; }
    TVInterfaceLayer& InterfaceLayer() const { return *m_interfaceLayer; }
    TVParticleContext& Particles() const { return *m_particles; }
    TVVideoManager& VideoManager() { return m_videoManager; }
    const TVVideoSurfaceContext& VideoSurfaces() const { return *m_videoSurfaces; }
    TVScreenEffects& Effects() const { return *m_effects; }
    TVHandClickOverlay& HandClickOverlay() const { return *m_handClick; }
    TVSpriteOverlay& SpriteOverlay() const { return *m_sprites; }

private:
    TVRenderDeps m_services;
    TVTextureContext m_textures;
    std::unique_ptr<TVRenderTargetContext> m_targets;
    std::unique_ptr<TVShaderLoader> m_shaders;
    std::unique_ptr<TVMaterialContext> m_materials;
    std::unique_ptr<TVHitMask> m_hitMask;
    std::unique_ptr<TVPanoramaContext> m_panorama;
    std::unique_ptr<TVPrimitiveContext> m_primitives;
    std::unique_ptr<TVWidgetPainter> m_painter;
    TVInterfaceContext m_interface;
    std::unique_ptr<TVFontList> m_fonts;
    TVTextAreaContext m_textAreas;
    TVHierarchyContext m_hierarchies;
    std::unique_ptr<TVInterfaceLayer> m_interfaceLayer;
    std::unique_ptr<TVParticleContext> m_particles;
    TVVideoManager m_videoManager;
    TVAnimatedTextureContext m_animatedTextures;
    std::unique_ptr<TVVideoSurfaceContext> m_videoSurfaces;
    std::unique_ptr<TVScreenEffects> m_effects;
    std::unique_ptr<TVHandClickOverlay> m_handClick;
    std::unique_ptr<TVSpriteOverlay> m_sprites;
    // The sprite groups' children come from the registry attached last.
    std::unique_ptr<TVDataEntryFactory> m_groupEntries;
};

}  // namespace vt
