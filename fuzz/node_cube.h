#pragma once
// The empty cube a fuzzed node's behaviours name "cube", with the panorama
// context it draws through.

#include <memory>

#include "core/file/archive_fs.h"
#include "fuzz/behaviour_node.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/panorama/cube_record.h"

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

}  // namespace vt::fuzz
