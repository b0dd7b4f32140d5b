#pragma once
// The objects of a node, built in code for behaviour tests: the renderer's
// and the core's classes as their records would load them, without an
// archive and without a device. Every object is named, joins the scene's node
// list (which owns it) and is returned for the test to set up further. The
// contexts the renderer's classes are made with live in NodeObjectContexts,
// over the test bed's clock, cameras, sound and generator.
//
//   builder.Video("door_video", 30);
//   builder.Panel("door_panel", &builder.Video("door_open", 12));
//   builder.Rail("lever_rail", {0.0f, 1.0f}, &builder.LinkNode("lever"));
//   builder.CommandBlock("open", {"VideoPlay('w1_z01_n010.door_video')"});

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/script/command_block.h"
#include "render/frame/visibility_registry.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/hierarchy/node_drawable.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/panorama/lightset.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_system.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_manager.h"
#include "render/video/video_surface.h"
#include "render/widget/widget.h"
#include "render/widget/widget_quad.h"

namespace vt {
class TM4BFileSystem;
class TVCameraController;
class TVClassRegistry;
class TVClock;
class TVProgramRandom;
class TVScene;
class TVSoundServices;
}  // namespace vt

namespace vt::testkit {
struct ParticleSystemData;
}

namespace vt::gametest {

// What NodeObjectContexts are made over; nothing is owned, all must outlive it.
struct NodeObjectDeps {
    TVEventRegistry& events;
    const TVClock& clock;
    TVCameraController& cameras;
    TVSoundServices& sound;
    // The particle systems draw from it, as they do from the program's.
    TVProgramRandom& random;
};

// The renderer's contexts of one test, device-free: nothing is drawn or
// uploaded, everything else (timing, events, layer states' bookkeeping,
// visibility) runs.
struct NodeObjectContexts {
    explicit NodeObjectContexts(const NodeObjectDeps& deps);

    TVVisibilityRegistry visibility;
    // Where videos with an optimisation type go, as the program's do.
    TVVideoManager videoManager;
    TVVideoContext videos;
    TVAnimatedTextureContext animatedTextures;
    TVVideoSurfaceContext panels;
    TVWidgetContext widgets;
    TVHierarchyContext hierarchies;
    TVPanoramaContext panorama;
    TVParticleContext particles;
};

class NodeBuilder {
public:
    // None is owned; all must outlive the builder and what it builds.
    NodeBuilder(NodeObjectContexts& contexts, TVScene& scene, TVClassRegistry& registry, TM4BFileSystem& files,
                TVCommandBlockRunner& blocks);

    // A video of `frames` frames at `fps`, its play range the whole video.
    TVVideo& Video(std::string_view name, std::uint32_t frames, double fps = 15);
    // An animated texture holding one video per frame count, played together.
    TVAnimatedTexture& AnimatedTexture(std::string_view name, std::initializer_list<std::uint32_t> frameCounts);
    TVAnimatedTexture& AnimatedTexture(std::string_view name, std::span<const std::uint32_t> frameCounts);
    // A panel, showing `source` (a video, an animated texture) when given.
    TVVideoSurface& Panel(std::string_view name, TVBase* source = nullptr);
    TVQuadWidget& Widget(std::string_view name);
    // A straight rail from (0, 0, 0) to (1, 0, 0) through one point per
    // parameter, moving `follower` (a hierarchy or link node) when given.
    TVRail& Rail(std::string_view name, std::vector<float> parameters, TVBase* follower = nullptr);
    // An enabled hotspot without triangles: it is found, enabled and
    // disabled, but no ray meets it.
    TVHotspotNode& Hotspot(std::string_view name);
    TVNodeDrawable& NodeDrawable(std::string_view name);
    // A link node with nothing linked and the identity matrix.
    TVLinkNode& LinkNode(std::string_view name);
    // A cube node without faces; "layer_default" becomes the default cube.
    TVCubeNode& CubeNode(std::string_view name);
    TVLightset& Lightset(std::string_view name, TVInterpolatorObject* source = nullptr);
    // A linear float interpolator (curve 0, value 0) from `from` to `to`
    // over `milliseconds`; not playing.
    TVInterpolatorObject& Interpolator(std::string_view name, float from, float to, std::uint32_t milliseconds);
    // A clip group of `count` copies of the hierarchy node at `sourcePath`
    // (a link node built here, say); without one the group has no copies.
    TVLinkClipGroup& ClipGroup(std::string_view name, std::uint32_t count, std::string_view sourcePath);
    // A root node whose top node holds a scene node of its own (drawing
    // nothing), the model an instanced clip group copies.
    TVRootNode& Model(std::string_view name);
    // An instanced clip group of `count` copies of the root node at
    // `modelPath` (a Model built here, say), each a root node that plays clips.
    TVInstancedClipGroup& InstancedClipGroup(std::string_view name, std::uint32_t count, std::string_view modelPath);
    // A particle system from the testkit's record (its default one without
    // `data`), under `name`.
    TVParticleSystem& ParticleSystem(std::string_view name);
    TVParticleSystem& ParticleSystem(std::string_view name, const testkit::ParticleSystemData& data);
    // A command block whose lines run in the bed's script engine.
    TVCommandBlock& CommandBlock(std::string_view name, std::vector<std::string> lines);
    // An object of no class a behaviour expects, to name where a member
    // wants something else.
    TVBase& Stranger(std::string_view name);
    // An object of the test's own class (a drawable that records what it is
    // given, say), made by `make` with the scene's events.
    using ObjectMaker = std::function<std::unique_ptr<TVBase>(TVEventRegistry&)>;
    TVBase& Object(std::string_view name, const ObjectMaker& make);

private:
    template <typename T>
    T& Add(std::unique_ptr<T> object, std::string_view name);

    NodeObjectContexts& m_contexts;
    TVScene& m_scene;
    TVClassRegistry& m_registry;
    TM4BFileSystem& m_files;
    TVCommandBlockRunner& m_blocks;
};

}  // namespace vt::gametest
