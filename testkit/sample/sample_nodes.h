#pragma once
// The nodes of the sample installation and what they hold for the node
// loader: an object list ("binarizer_loader.log") naming engine objects (a game-state variable,
// a command block) and a behaviour configured by member property lines, the
// sample meshes and the interface the node brings, plus
// special loader rules that add shared objects to the nodes of world 1 and to
// every node. All of it is synthetic, made by the testkit writers.
//
// Every node's behaviour is of class key kSampleBehaviourKey and is named
// "controller"; its member "m_block" names the node's init block, whose lines
// are plain Lua and the block-control commands, so that they run in the
// program as they are. They append to the Lua global "sample_trace":
//
//   " <node>:begin"    then a jump past a skipped line to Label('wait'),
//   PauseBlock()       the block waits until something resumes it,
//   " <node>:resumed"  after the resume.
//
// The node loader runs the block when the node has loaded, ahead of the
// behaviours' own start.
//
// The scripted node (kSampleScriptedNode) holds a rail, an interpolator
// object that drives a lightset, and a clean-up block. The rail moves the
// node's right hotspot (its grip) from where the hotspot stands (its start)
// along the row of the hotspots to the view's middle (its end), so that the
// player drags the hotspot along it. The init block, after the jump, turns
// the camera towards the rail (kSampleScriptedYaw), gives the rail its drag
// sensitivity (1: the grip stays under the cursor), moves it to its end,
// plays the lightset, hides its two-material mesh and waits until its
// ambient sound has played (or, without the sound commands, pauses). Its
// "_deinit" block and the shared "_init" and "_deinit" blocks that every node
// loads append to the Lua global "sample_marks": " <node>_deinit",
// " shared_init", " shared_deinit".

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

// A node of the sample. Its archive (or, in the short demo, its folder) holds
// `files`; the object lists the node loader reads are added here as the
// object classes that read them arrive.
struct SampleNode {
    std::uint8_t world = 1;
    std::uint8_t zone = 1;
    std::uint16_t node = 10;
    std::vector<M4BFile> files;

    std::string Name() const;         // "w1_z01_n010"
    std::string FolderPath() const;   // "global/w1/z01/n010"
    std::string ArchivePath() const;  // "global/w1/z01/n010/w1z01n010.m4b"
};

// The sample's nodes: the panorama's and the first features' nodes, then
// each topic's nodes in the order the topics came (its sample_<topic>.h
// names them). Among them is the reset node w0_z00_n000, whose
// "_marks_init" and "_deinit" blocks append " w0_z00_n000_marks_init" and
// " w0_z00_n000_deinit" to "sample_marks".
std::vector<SampleNode> SampleNodes();

inline constexpr std::string_view kSampleBehaviourKey = "aiframegrab";
inline constexpr std::string_view kSampleObjectList = "binarizer_loader.log";
// The objects every sample node has: the variable, the init block, the controller.
inline constexpr std::size_t kSampleNodeBaseObjects = 3;
inline constexpr std::string_view kSampleScriptedNode = "w1_z02_n010";
inline constexpr float kSampleScriptedYaw = 330.0f;
inline constexpr std::string_view kSampleRail = "lever_rail";
// The rail's two points (parameters 0 and 1); the hotspot it moves is the
// second of kSampleHotspotNames.
inline constexpr float kSampleRailStart[3] = {3, 6, 1.2f};
inline constexpr float kSampleRailEnd[3] = {0, 6, 1.2f};
inline constexpr std::string_view kSampleLightset = "glow_light";
inline constexpr std::string_view kSampleLightsetSource = "glow";
inline constexpr std::string_view kSampleHiddenDrawable = "two_material_mesh";
// The scripted node's objects beyond the base ones and the meshes.
inline constexpr std::size_t kSampleScriptedObjects = 4;
// The shared blocks every node loads; the second appends " shared_deinit"
// to "sample_marks".
inline constexpr std::string_view kSampleSharedInitBlock = "sample_shared_init";
inline constexpr std::string_view kSampleSharedDeinitBlock = "sample_shared_deinit";
inline constexpr std::string_view kSampleResetNode = "w0_z00_n000";
// What a registry of the engine core's classes alone loads of a node that
// brings the sample meshes: the base objects and the particles' init block
// (the meshes and particle systems are the renderer's).
inline constexpr std::size_t kSampleNodeCoreObjects = kSampleNodeBaseObjects + 1;
// The shared objects the special rules add: one for the nodes of world 1, one
// for every node.
inline constexpr std::string_view kSampleWorld1SharedObject = "world1_state";
inline constexpr std::string_view kSampleSharedBehaviour = "shared_controller";

// The name of a node's init block ("w1_z01_n020_init") and its lines.
std::string SampleInitBlockName(std::string_view nodeName);
std::string SampleDeinitBlockName(std::string_view nodeName);
std::vector<std::string> SampleInitBlockLines(std::string_view nodeName);

// The files of a node: its object list and `objectCount` objects (at least the
// three base objects; the rest are variables "var_<i>", blocks "block_<i>" and
// behaviours "actor_<i>" in turn).
std::vector<M4BFile> SampleNodeFiles(const SampleNode& node, std::size_t objectCount = kSampleNodeBaseObjects);

// The special loader rules (for every edition's file name) and the shared
// objects go into `shared`; every node that brings no object list of its own
// gets SampleNodeFiles and the sample meshes (AddSampleMeshes), and its list
// names, after the base objects, the interface items, the power console and
// the Vizev nodes' objects it brings (AddSampleInterface,
// AddSampleVizevConsole, AddSampleVizevNode, AddSampleZazuvurLevers,
// AddSampleVizevGlows), the objects of the
// 3-D content, and then the
// particle systems with their meshes and init block (AddSampleParticles).
void AddSampleObjects(M4BFolder& shared, std::vector<SampleNode>& nodes);

}  // namespace vt::testkit
