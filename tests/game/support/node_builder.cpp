/*
 * Makes node objects in code and puts each one in the scene's node list, returning a reference
 * while the scene keeps ownership. Most go through Add, which names the object first; those whose
 * name travels in a record, such as cube nodes, clip groups and particle systems, are added
 * directly. The objects draw on the contexts in NodeObjectContexts, which point at the test's
 * clock, cameras, sound and generator, so those services must outlive both the contexts and the
 * objects.
 */
#include "tests/game/support/node_builder.h"

#include <gtest/gtest.h>

#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "core/math/program_random.h"
#include "core/object/resource.h"
#include "core/object/scene.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/panorama/cube_record.h"
#include "testkit/mesh_writer.h"
#include "testkit/particle_writer.h"

namespace vt::gametest {

// The contexts keep addresses of the services, not of deps itself, which may be a temporary. The
// particles' lambda likewise binds the generator directly. It is the same generator that tests
// script, so a particle system that draws first uses up a scripted value.
NodeObjectContexts::NodeObjectContexts(const NodeObjectDeps& deps)
    : videos{.sound = &deps.sound, .manager = &videoManager},
      panels({.host = {.cameras = &deps.cameras}, .visibility = &visibility}),
      widgets{.host = {.cameras = &deps.cameras}},
      hierarchies{.host = {.cameras = &deps.cameras}, .clock = &deps.clock},
      panorama({.host = {.cameras = &deps.cameras}, .clock = &deps.clock}),
      particles({.host = {.cameras = &deps.cameras},
                 .events = &deps.events,
                 .clock = &deps.clock,
                 .uniform = [&random = deps.random] { return random.NextFloat(); }})
{
}

NodeBuilder::NodeBuilder(NodeObjectContexts& contexts, TVScene& scene, TVClassRegistry& registry,
                         TM4BFileSystem& files, TVCommandBlockRunner& blocks)
    : m_contexts(contexts), m_scene(scene), m_registry(registry), m_files(files), m_blocks(blocks)
{
}

// The name is set before the scene receives the object, so it is added under its final name. The
// object must not be null, and the returned reference is good only as long as the scene keeps the
// object.
template <typename T>
T& NodeBuilder::Add(std::unique_ptr<T> object, std::string_view name)
{
    object->SetName(std::string(name));
    return static_cast<T&>(*m_scene.AddObject(std::move(object), TVSceneList::Node));
}

namespace {

TVVideoTiming Timing(std::uint32_t frames, double fps)
{
    TVVideoTiming timing;
    timing.frameCount = frames;
    timing.fps = fps;
    // Derived from fps here, so that the rate and the frame duration cannot disagree.
    timing.frameDuration = FrameDurationOf(fps);
    return timing;
}

}  // namespace

TVVideo& NodeBuilder::Video(std::string_view name, std::uint32_t frames, double fps)
{
    auto video = std::make_unique<TVVideo>(m_scene.Events(), m_contexts.videos, nullptr);
    video->SetTiming(Timing(frames, fps));
    return Add(std::move(video), name);
}

TVAnimatedTexture& NodeBuilder::AnimatedTexture(std::string_view name,
                                                std::initializer_list<std::uint32_t> frameCounts)
{
    // The span only borrows the list's elements, which live until the caller's full expression
    // ends, long enough for this call.
    return AnimatedTexture(name, std::span<const std::uint32_t>(frameCounts.begin(), frameCounts.size()));
}

TVAnimatedTexture& NodeBuilder::AnimatedTexture(std::string_view name, std::span<const std::uint32_t> frameCounts)
{
    auto texture = std::make_unique<TVAnimatedTexture>(m_scene.Events(), m_contexts.animatedTextures, nullptr);
    // One video per entry: {10, 20} makes a video of 10 frames and one of 20, both at 15 frames a
    // second. They belong to the texture and get no name here, so unlike those from Video they are
    // not added to the scene.
    for (const std::uint32_t frames : frameCounts) {
        auto video = std::make_unique<TVVideo>(m_scene.Events(), m_contexts.videos, nullptr);
        video->SetTiming(Timing(frames, 15));
        texture->AddVideo(std::move(video));
    }
    return Add(std::move(texture), name);
}

TVVideoSurface& NodeBuilder::Panel(std::string_view name, TVBase* source)
{
    TVVideoSurface& panel = Add(std::make_unique<TVVideoSurface>(m_scene.Events(), m_contexts.panels, &m_scene), name);
    // Without a source SetSource is not called at all, and the panel stays as it was constructed.
    if (source != nullptr)
        panel.SetSource(source);
    return panel;
}

TVQuadWidget& NodeBuilder::Widget(std::string_view name)
{
    return Add(std::make_unique<TVQuadWidget>(m_scene.Events(), m_contexts.widgets, nullptr, &m_scene), name);
}

TVRail& NodeBuilder::Rail(std::string_view name, std::vector<float> parameters, TVBase* follower)
{
    auto rail = std::make_unique<TVRail>(m_scene.Events());
    std::vector<TVRailPoint> points;
    // Spreads the points evenly from x = 0 to x = 1, whatever their parameters: three parameters
    // give last = 2 and positions 0, 0.5 and 1. A single point would divide 0 by 0, so last is 1
    // then and the point sits at 0. An empty list gives a rail without points.
    const float last = parameters.size() > 1 ? static_cast<float>(parameters.size() - 1) : 1.0f;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        points.push_back({.position = {static_cast<float>(i) / last, 0, 0}, .parameter = parameters[i]});
    rail->SetPoints(std::move(points));
    TVRail& added = Add(std::move(rail), name);
    // Passed on even when null, unlike the source of a Panel.
    added.SetFollower(follower);
    return added;
}

TVHotspotNode& NodeBuilder::Hotspot(std::string_view name)
{
    return Add(std::make_unique<TVHotspotNode>(m_scene.Events(), &m_contexts.hierarchies, m_registry), name);
}

TVNodeDrawable& NodeBuilder::NodeDrawable(std::string_view name)
{
    return Add(std::make_unique<TVNodeDrawable>(m_scene.Events(), &m_contexts.hierarchies), name);
}

TVLinkNode& NodeBuilder::LinkNode(std::string_view name)
{
    return Add(std::make_unique<TVLinkNode>(m_scene.Events(), &m_contexts.hierarchies, &m_registry), name);
}

TVCubeNode& NodeBuilder::CubeNode(std::string_view name)
{
    // A cube node takes its name from the record it applies, so this bypasses Add. The record is
    // marked empty, and only the name is filled in beside that.
    auto cube = std::make_unique<TVCubeNode>(m_contexts.panorama, m_scene, m_files);
    TVCubeNodeRecord record;
    record.name = std::string(name);
    record.empty = true;
    cube->Apply(record);
    return static_cast<TVCubeNode&>(*m_scene.AddObject(std::move(cube), TVSceneList::Node));
}

TVLightset& NodeBuilder::Lightset(std::string_view name, TVInterpolatorObject* source)
{
    TVLightset& lightset = Add(std::make_unique<TVLightset>(m_scene.Events(), &m_scene), name);
    // The source is set after the lightset has joined the scene, and a null one is passed on as it
    // is.
    lightset.SetSource(source);
    return lightset;
}

TVInterpolatorObject& NodeBuilder::Interpolator(std::string_view name, float from, float to,
                                                std::uint32_t milliseconds)
{
    // Takes the clock from the hierarchy context, which is the one in the deps, so in a test bed
    // the interpolator runs on frame time.
    auto object = std::make_unique<TVInterpolatorObject>(m_scene.Events(), m_contexts.hierarchies.clock);
    object->SetKinds(0, 0);
    // Only the range and duration are set; this function does not start the interpolation, so that
    // is left to the code under test.
    object->Interpolator()->SetRange(from, to);
    object->Interpolator()->SetDuration(milliseconds);
    return Add(std::move(object), name);
}

TVLinkClipGroup& NodeBuilder::ClipGroup(std::string_view name, std::uint32_t count, std::string_view sourcePath)
{
    auto group = std::make_unique<TVLinkClipGroup>(m_scene.Events(), &m_scene);
    // The group is configured by loading a record, as with stored content, and the second argument
    // only labels the stream. The name in the record is the one it gets, so Add is not needed.
    TVStream stream = TVStream::FromBytes(testkit::ClipGroupRecord(name, count, sourcePath), std::string(name));
    group->LoadFromStream(stream);
    return static_cast<TVLinkClipGroup&>(*m_scene.AddObject(std::move(group), TVSceneList::Node));
}

TVRootNode& NodeBuilder::Model(std::string_view name)
{
    auto top = std::make_unique<TVHierarchyNode>(m_scene.Events(), &m_contexts.hierarchies, &m_registry);
    // The top node gets a scene node without a name or geometry, so the model has a hierarchy to
    // attach to but draws nothing of its own.
    top->AttachNode(MakeResource<TVSceneNode>());
    TVRootNode& root = Add(std::make_unique<TVRootNode>(m_scene.Events(), m_contexts.hierarchies, &m_registry), name);
    // Ownership of the top node passes to the root, which is already named and in the scene by
    // now.
    root.Attach(std::move(top));
    return root;
}

TVInstancedClipGroup& NodeBuilder::InstancedClipGroup(std::string_view name, std::uint32_t count,
                                                      std::string_view modelPath)
{
    // Unlike ClipGroup, this kind is also given the clock, the hierarchy context and the class
    // registry.
    auto group = std::make_unique<TVInstancedClipGroup>(m_scene.Events(), &m_scene, m_contexts.hierarchies.clock,
                                                        &m_contexts.hierarchies, &m_registry);
    TVStream stream = TVStream::FromBytes(testkit::ClipGroupRecord(name, count, modelPath), std::string(name));
    group->LoadFromStream(stream);
    return static_cast<TVInstancedClipGroup&>(*m_scene.AddObject(std::move(group), TVSceneList::Node));
}

TVParticleSystem& NodeBuilder::ParticleSystem(std::string_view name)
{
    // A default record, so only the name differs from the writer's own defaults.
    return ParticleSystem(name, testkit::ParticleSystemData{});
}

TVParticleSystem& NodeBuilder::ParticleSystem(std::string_view name, const testkit::ParticleSystemData& record)
{
    // Copied because the caller's record is const and its name is replaced: the argument wins over
    // any name already in the record.
    testkit::ParticleSystemData data = record;
    data.name = std::string(name);
    auto system = std::make_unique<TVParticleSystem>(m_contexts.particles);
    TVStream stream = TVStream::FromBytes(testkit::ParticleSystemRecord(data), data.name);
    system->LoadFromStream(stream);
    return static_cast<TVParticleSystem&>(*m_scene.AddObject(std::move(system), TVSceneList::Node));
}

TVCommandBlock& NodeBuilder::CommandBlock(std::string_view name, std::vector<std::string> lines)
{
    TVCommandBlock& block = Add(std::make_unique<TVCommandBlock>(m_scene.Events(), m_blocks), name);
    // The lines are stored, not run, by this function.
    block.SetLines(std::move(lines));
    return block;
}

TVBase& NodeBuilder::Stranger(std::string_view name)
{
    // A bare TVBase, so a dynamic_cast to any derived class yields null. A typed Find therefore
    // misses it, while a Find for TVBase returns it.
    return Add(std::make_unique<TVBase>(m_scene.Events()), name);
}

TVBase& NodeBuilder::Object(std::string_view name, const ObjectMaker& make)
{
    // The maker must return an object, since Add dereferences it at once, and any name the maker
    // gave is replaced by this one.
    return Add(make(m_scene.Events()), name);
}

}  // namespace vt::gametest
