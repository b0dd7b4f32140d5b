#pragma once
// What the fuzz targets of the age behaviours share: a node without a device
// (panels, videos, drawables, key-frame variables and an object of no class a
// behaviour expects, under numbered names), the frame clock and the camera
// controller a behaviour's context names, and the seeds' layout: a header of
// fixed bytes, then the behaviour's member lines.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "core/hierarchy/transform_state.h"
#include "core/math/program_random.h"
#include "core/object/ai_object.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/services/sound_services.h"
#include "fuzz/activated_behaviour.h"
#include "render/frame/visibility_registry.h"
#include "render/hierarchy/node_drawable.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/object_stream_writer.h"

namespace vt {
struct TVBehaviourContext;
}

namespace vt::fuzz {

// What makes one class of a target's table of behaviours over the context.
using Maker = std::function<std::unique_ptr<TVAIObject>(const TVBehaviourContext&)>;

template <typename Behaviour>
Maker Make()
{
    return [](const TVBehaviourContext& context) { return std::make_unique<Behaviour>(context); };
}

// A target's table of behaviour classes, in the order its input picks them.
template <typename... Behaviours>
const std::array<Maker, sizeof...(Behaviours)>& MakersOf()
{
    static const std::array<Maker, sizeof...(Behaviours)> makers = {Make<Behaviours>()...};
    return makers;
}

inline std::string Numbered(std::string_view name, std::size_t i)
{
    return std::string(name) + "_" + std::to_string(i);
}

// Element i of a member list, as the member lines name it: "member[i]".
inline std::string Indexed(std::string_view member, std::size_t i)
{
    return std::string(member) + "[" + std::to_string(i) + "]";
}

// Element (i, j) of a member list of lists: "member[i][j]".
inline std::string Indexed(std::string_view member, std::size_t i, std::size_t j)
{
    return Indexed(Indexed(member, i), j);
}

// A container of the scene's global list, for the game state's groups.
inline TVBase& Container(TVBase& parent, std::string_view name)
{
    auto child = std::make_unique<TVBase>(parent.Events());
    child->SetName(std::string(name));
    child->SetPathContainer(true);
    return *parent.AddChild(std::move(child));
}

struct StateSpec {
    std::string_view name;
    TVValueKind kind;
};

// The game state's group "global.state.<group>", one variable per state row: one of
// another type (a u32) where bit i of `strange` is set, else of its kind,
// holding bytes[i] (as a signed or an unsigned number, a bool as nonzero, a
// u32 repeated in its four bytes, so 255 gives the largest, an s32 from the
// signed byte) or, for an f32, `real`.
inline void AddStateGroup(TVScene& scene, std::string_view group, std::span<const StateSpec> specs,
                          const std::uint8_t* bytes, std::uint8_t strange, float real = 0)
{
    auto state = std::make_unique<TVBase>(scene.Events());
    state->SetName("state");
    state->SetPathContainer(true);
    TVBase& variables = Container(*scene.AddObject(std::move(state), TVSceneList::Global), group);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        auto variable = std::make_unique<TVStateVariable>(scene.Events());
        variable->SetName(std::string(specs[i].name));
        const bool other = ((strange >> i) & 1) != 0;
        TVValue& cell = variable->CreateValue(other ? TVValueKind::U32 : specs[i].kind);
        if (other)
            cell.SetU32(bytes[i]);
        else if (specs[i].kind == TVValueKind::F32)
            cell.SetF32(real);
        else if (specs[i].kind == TVValueKind::S8)
            cell.SetS8(static_cast<std::int8_t>(bytes[i]));
        else if (specs[i].kind == TVValueKind::U8)
            cell.SetU8(bytes[i]);
        else if (specs[i].kind == TVValueKind::U32)
            cell.SetU32(bytes[i] * 0x01010101u);
        else if (specs[i].kind == TVValueKind::S32)
            cell.SetS32(static_cast<std::int8_t>(bytes[i]));
        else
            cell.SetBool(bytes[i] != 0);
        variables.AddChild(std::move(variable));
    }
}

struct BehaviourNode {
    static constexpr std::string_view kName = "n";

    BehaviourNode() : clock(&events, [this] { return now; }) { scene.SetCurrentNodeName(std::string(kName)); }

    template <typename T>
    T& Add(std::unique_ptr<T> object, std::string name)
    {
        object->SetName(std::move(name));
        return static_cast<T&>(*scene.AddObject(std::move(object), TVSceneList::Node));
    }

    // "panel_<i>", "video_<i>" (of 20 i frames), "geo_<i>", "kf_<i>" (s32,
    // frame(i)) and "stranger".
    // A video of `frameCount` frames at 15 frames a second, not yet placed.
    std::unique_ptr<TVVideo> VideoOfFrames(std::uint32_t frameCount)
    {
        auto video = std::make_unique<TVVideo>(events, videos, nullptr);
        TVVideoTiming timing;
        timing.frameCount = frameCount;
        timing.fps = 15;
        timing.frameDuration = FrameDurationOf(15);
        video->SetTiming(timing);
        return video;
    }

    template <typename Frame>
    void AddObjects(std::size_t panelCount, std::size_t videoCount, std::size_t drawableCount, std::size_t keyFrameCount,
                    Frame frame)
    {
        for (std::size_t i = 0; i < panelCount; ++i)
            Add(std::make_unique<TVVideoSurface>(events, panels, &scene), Numbered("panel", i));
        for (std::size_t i = 0; i < videoCount; ++i)
            Add(VideoOfFrames(static_cast<std::uint32_t>(i * 20)), Numbered("video", i));
        for (std::size_t i = 0; i < drawableCount; ++i)
            Add(std::make_unique<TVNodeDrawable>(events, &hierarchies), Numbered("geo", i));
        for (std::size_t i = 0; i < keyFrameCount; ++i) {
            auto variable = std::make_unique<TVStateVariable>(events);
            variable->CreateValue(TVValueKind::S32).SetS32(frame(i));
            Add(std::move(variable), Numbered("kf", i));
        }
        Add(std::make_unique<TVBase>(events), "stranger");
    }

    // The node's object of that name, or null.
    static TVBase* Find(TVScene& scene, std::string_view name)
    {
        return scene.ResolvePath(std::string(kName) + "." + std::string(name));
    }

    // The behaviour named and given the lines; false when they end early.
    static bool LoadLines(TVAIObject& behaviour, std::span<const std::uint8_t> lines)
    {
        behaviour.Create("behaviour");
        TVStream stream({reinterpret_cast<const std::byte*>(lines.data()), lines.size()}, "behaviour.ai");
        try {
            behaviour.LoadMembers(stream, static_cast<std::uint32_t>(lines.size()));
        } catch (const TVStreamError&) {
            return false;
        }
        return true;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            now += std::chrono::milliseconds(50);
            clock.Tick();
            scene.Update();
            AdvanceVideos(scene, clock.Step());
        }
    }

    // A visit as the loader makes it: `behaviour` activated twice, `frames`
    // frames, deactivated and freed, two frames that must not reach it, and
    // the node's objects gone.
    void VisitAsLoader(std::unique_ptr<TVAIObject>& behaviour, int frames)
    {
        for (int i = 0; i < 2; ++i)
            Activate(*behaviour);
        Frames(frames);
        DeactivateAndFree(behaviour);
        Frames(2);
        scene.ClearLists(kSceneNodeListsBit);
    }

    // The node is left and `behaviour` dies; the frame after must not reach it.
    void LeaveAndFree(std::unique_ptr<TVAIObject>& behaviour)
    {
        scene.NodeLeavingEvent().Fire();
        behaviour.reset();
        Frames(1);
    }

    static TVVideoSurfaceContext::Deps PanelDeps(TVVisibilityRegistry& visibility)
    {
        TVVideoSurfaceContext::Deps deps;
        deps.visibility = &visibility;
        return deps;
    }

    TVClock::TimePoint now{};
    TVEventRegistry events;
    TVClock clock;
    TVProgramRandom random;
    TVTransformState transforms;
    TVCameraController cameras{&events, transforms, &clock, &random};
    TVVisibilityRegistry visibility;
    TVVideoContext videos;
    TVVideoSurfaceContext panels{PanelDeps(visibility)};
    TVHierarchyContext hierarchies;
    TVScene scene{events};
};

// The class of `makers` that `which` picks (wrapping round), made over
// `context`, given the lines and bound; null when the lines end early.
inline std::unique_ptr<TVAIObject> BoundBehaviour(std::span<const Maker> makers, std::size_t which,
                                                  const TVBehaviourContext& context,
                                                  std::span<const std::uint8_t> lines)
{
    std::unique_ptr<TVAIObject> behaviour = makers[which % makers.size()](context);
    if (!BehaviourNode::LoadLines(*behaviour, lines))
        return nullptr;
    behaviour->BindMembersAndRelease();
    return behaviour;
}

// A sound object that only remembers whether it plays.
class PlayingSound final : public TVSoundObject {
public:
    explicit PlayingSound(TVEventRegistry& events) : TVSoundObject(events) {}
    void Play() override { playing = true; }
    void Stop() override { playing = false; }
    void Restart() override { playing = true; }
    void FadeVolume(bool, float, float) override {}
    bool IsPlaying() const override { return playing; }
    bool playing = false;
};

// Rails "rail_0".. of which rail i has i points: the first has none, so a
// behaviour meets a rail it cannot move.
inline void AddRails(BehaviourNode& node, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        auto rail = std::make_unique<TVRail>(node.events);
        std::vector<TVRailPoint> points;
        for (std::size_t p = 0; p < i; ++p) {
            TVRailPoint point;
            point.position = {static_cast<float>(p), 0, 0};
            point.parameter = static_cast<float>(p) / 2;
            points.push_back(point);
        }
        rail->SetPoints(std::move(points));
        node.Add(std::move(rail), Numbered("rail", i));
    }
}

// Rails "rail_0".., the first a straight rail of unit length and the others
// without points.
inline void AddRailsFirstStraight(BehaviourNode& node, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        auto rail = std::make_unique<TVRail>(node.events);
        if (i == 0)
            rail->SetPoints({{.position = {0, 0, 0}, .parameter = 0}, {.position = {1, 0, 0}, .parameter = 1}});
        node.Add(std::move(rail), Numbered("rail", i));
    }
}

// Key frames "kf_0".. holding the u32 frames first, first + 1 and on.
inline void AddFrameVariables(BehaviourNode& node, std::size_t count, std::uint32_t first)
{
    for (std::size_t i = 0; i < count; ++i) {
        auto variable = std::make_unique<TVStateVariable>(node.events);
        variable->CreateValue(TVValueKind::U32).SetU32(first + static_cast<std::uint32_t>(i));
        node.Add(std::move(variable), Numbered("kf", i));
    }
}

// Key frames "kf_0".. as u32s: the first at frame 7, the others at the
// largest frame, past the end of any video.
inline void AddFrameVariablesSevenThenLargest(BehaviourNode& node, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        auto variable = std::make_unique<TVStateVariable>(node.events);
        variable->CreateValue(TVValueKind::U32).SetU32(i == 0 ? 7u : 0xFFFFFFFFu);
        node.Add(std::move(variable), Numbered("kf", i));
    }
}

// Animated textures "texture_0".. of which texture i holds i videos, each of
// 0 to 15 frames from a nibble of `shape`; the first has no video at all.
inline void AddAnimatedTextures(BehaviourNode& node, TVAnimatedTextureContext& textures, std::size_t count,
                                std::uint8_t shape)
{
    for (std::size_t i = 0; i < count; ++i) {
        auto texture = std::make_unique<TVAnimatedTexture>(node.events, textures, nullptr);
        for (std::size_t v = 0; v < i; ++v)
            texture->AddVideo(node.VideoOfFrames((shape >> (4 * (v % 2))) & 0x0F));
        node.Add(std::move(texture), Numbered("texture", i));
    }
}

// Names the node's objects in a seed's member lines: each member gets the
// next object of its kind, counting over all members and wrapping round at
// the kind's `count`.
struct ObjectNamer {
    void operator()(std::string_view member, std::string_view kind, std::size_t count)
    {
        lines.String(member, std::string(BehaviourNode::kName) + "." + Numbered(kind, next++ % count));
    }

    testkit::MemberLines& lines;
    std::size_t next = 0;
};

// A seed's header laid out as the class byte, the state bytes, the byte whose
// bits give those variables cells of another type and, last, the seed of
// the generator; any bytes between stay zero.
template <std::size_t Size, std::size_t States>
std::array<std::uint8_t, Size> StateHeader(std::uint8_t which, const std::array<std::uint8_t, States>& states,
                                           std::uint8_t strange, std::uint8_t seed)
{
    static_assert(Size >= States + 3);
    std::array<std::uint8_t, Size> header{};
    header[0] = which;
    std::copy(states.begin(), states.end(), header.begin() + 1);
    header[1 + States] = strange;
    header[Size - 1] = seed;
    return header;
}

// A seed: the header's bytes, then the lines' text.
inline std::vector<std::byte> SeedOf(std::span<const std::uint8_t> header, std::string_view lines)
{
    std::vector<std::byte> seed;
    for (std::uint8_t byte : header)
        seed.push_back(static_cast<std::byte>(byte));
    for (char c : lines)
        seed.push_back(static_cast<std::byte>(c));
    return seed;
}

}  // namespace vt::fuzz
