#pragma once
// The empty cube a fuzzed node's behaviours name "cube", with the panorama
// context it draws through, and the objects that come with it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/file/archive_fs.h"
#include "fuzz/behaviour_node.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/panorama/cube_record.h"
#include "render/video/animated_texture.h"

namespace vt::fuzz {

struct NodeCube {
    explicit NodeCube(BehaviourNode& node) : panorama(PanoramaDeps(node)) {}

    static TVPanoramaDeps PanoramaDeps(BehaviourNode& node)
    {
        TVPanoramaDeps deps;
        deps.host.cameras = &node.cameras;
        deps.clock = &node.clock;
        return deps;
    }

    void Add(BehaviourNode& node)
    {
        auto cube = std::make_unique<TVCubeNode>(panorama, node.scene, files);
        TVCubeNodeRecord record;
        record.name = "cube";
        record.empty = true;
        cube->Apply(record);
        node.scene.AddObject(std::move(cube), TVSceneList::Node);
    }

    TM4BFileSystem files;
    TVPanoramaContext panorama;
};

// Rails "rail_<i>" of i points, animated textures "texture_<i>" shaped by a
// byte (see AddAnimatedTextures) and then the cube: a panorama node's usual
// objects besides the shared ones.
struct RailsTexturesCube {
    explicit RailsTexturesCube(BehaviourNode& node) : cube(node) {}

    void Add(BehaviourNode& node, std::size_t railCount, std::size_t textureCount, std::uint8_t shape)
    {
        AddRails(node, railCount);
        AddAnimatedTextures(node, textures, textureCount, shape);
        cube.Add(node);
    }

    NodeCube cube;
    TVAnimatedTextureContext textures;
};

}  // namespace vt::fuzz
