#pragma once
// The sample installation's node of mesh effects, w2_z07_n050, made with the
// mesh, effect, animation and object writers and loaded by the node loader:
// - "water": a pool, a grid lying below the view, weighted more towards its
//   middle, rippled by a planar modifier whose amplitude a looping wave
//   interpolator ("swell") drives and by a circular one ("airipple");
// - "glow_fixed": a glow that fades in towards a fixed pitch and yaw near the
//   view at rest, and "glow_follow", one that follows the direction of the
//   billboard with the colour factor of a red lightset
//   ("glow_colour") ("aigeometryfader");
// - "billboard": a quad the billboard keeps turned to the camera
//   ("aibillboardingspherical");
// - "insects": three copies of an insect (a body, the head its glow follows,
//   the glow's quad) whose glows gather over the node's smoke particles
//   ("aibugglows").
//
// Into the node's files, in load order, SampleMeshEffectsItems(); the
// geometry files beside them.

#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_vector.h"
#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleMeshEffectsNode = "w2_z07_n050";
inline constexpr std::string_view kSampleWater = "water";
inline constexpr std::string_view kSampleFixedGlow = "glow_fixed";
inline constexpr std::string_view kSampleFollowingGlow = "glow_follow";
inline constexpr std::string_view kSampleBillboard = "billboard";
inline constexpr std::string_view kSampleInsects = "insects";
inline constexpr std::uint32_t kSampleInsectCount = 3;
// The pool's grid: cells along x and y, and where its middle lies.
inline constexpr std::uint32_t kSampleWaterCells = 8;
inline constexpr Vector3 kSampleWaterCentre{0, 6, -1.6f};
// The glow the lightset colours: its colour factor.
inline constexpr Vector3 kSampleGlowColour{1, 0.25f, 0.25f};

// The object items AddSampleMeshEffects adds, in load order.
std::vector<std::string> SampleMeshEffectsItems();
// The node's objects and geometry into its files.
void AddSampleMeshEffects(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
