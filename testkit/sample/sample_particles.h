#pragma once
// The particle systems of the sample nodes, made with the particle writer:
//
//   "smoke"  kind 1: quads rising from a disc through a sphere field, slowed
//            by drag, each living a few seconds and growing as it goes;
//   "drops"  kind 2: two particles falling from a point, pushed aside by a
//            hand repulsor and recycled at a death plane.
//
// The node's init block "<node>_particles_init" hangs a small mesh on each of
// the drops' two slots (ParticleRendererSet), so the meshes ride the drops,
// and starts both systems (ParticleSystemStart).
//
// Both stand to the right of the view camera at rest, clear of the sample
// meshes and the panorama's left edge.

#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleSmokeSystem = "smoke";
inline constexpr std::string_view kSampleDropsSystem = "drops";
inline constexpr std::string_view kSampleDropMeshes[] = {"drop_mesh_0", "drop_mesh_1"};
// The smoke's colour (red in the top byte, alpha in the low one), drawn with
// source alpha over one.
inline constexpr std::uint32_t kSampleSmokeColour = 0xC0D8FF60;

struct SampleParticles {
    // Resources for the node's object list, in load order: the two systems,
    // the drops' meshes, the init block.
    std::vector<std::string> objects;
};

std::string SampleParticlesInitBlockName(std::string_view nodeName);
// Where the smoke's disc and the drops' point stand.
Vector3 SampleSmokeOrigin();
Vector3 SampleDropsOrigin();

// Adds the systems, the drops' meshes (hierarchy loaders over geometry files
// of the sample's quad of two materials) and the init block to the node's files.
SampleParticles AddSampleParticles(std::vector<M4BFile>& nodeFiles, std::string_view nodeName);

}  // namespace vt::testkit
