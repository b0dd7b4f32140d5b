#pragma once
// Zazuvur's kitchen, linking chamber and bedroom in the sample
// installation: w1_z05_n020 (the hearth: embers, bellows and fire panels and
// videos, the fire's three key frames, the bellows' link node), w1_z05_n051
// (the oven: three dials with a rail, a panel and a video each, three flame
// link nodes, three gas and two start sounds, two smoke systems, the first
// one's emitter shape as the smoke force, each burner's delays as u32
// variables of the node, all 0), w1_z06_n010 (the sphere room: the Dozivaz,
// bridge, lever, fly-by and fly-by transition panels with their videos, the
// node's default cube with its day and night layer states), w1_z06_n020 (the
// lever and the chamber door), w1_z07_n020 (the pillow's rail, panel and
// video) and w1_z07_n030 (the shelf: sixteen books, the shelf's panel with
// its opening video, the win, tidy and mess command blocks), made with the
// shared node-content writer (SampleNodeContent, sample_node_content.h) and
// loaded by the node loader.
//
// Each node's content is of video file "zazuvur_rooms"
// (kSampleRoomsVideoFrames frames) and item prefix "zazuvur_": its panels
// show nothing and stand in rows of eight, its rails are drawn upwards, its
// variables are u32, and its particle systems and command blocks are objects
// whose records the writer writes.
// The variables are the live game state's, as the Zazuvur tab names them
// (in "zazuvur_general" unless said): the fire "z05_n020_fire_started", the
// dials "z05_n051_dial1_pos" .. "dial3_pos", the sphere
// "z06_n010_sphere_pivoted", the door "z06_n020_door_opened", the bridge
// "bridge_at200", the pillow "z07_n020_pillow_moved"; the first visit
// "live_action_zazuvur.firstTime_w1_z06_n010", the progress flags
// "game.been_to_vorer", "game.been_to_vizev",
// "vizev_puzzle_state.m_splinter_cell_done" and
// "vorer_puzzle_state.m_totem_done"; the shelf reads "game.last_node",
// "family_tree.puzzle_solved" and the first visit by their paths. The
// hotspots are the node's sample hotspots (sample_meshes.h): the way out of
// the sphere room, the door's way into the chamber, the pillow's sub-node
// and the shelf's way to node 31 are "hotspot_right"; the sphere room's
// first book and the shelf's way to node 250 "hotspot_left"; the others
// name nothing. Each of the shelf's blocks appends " win", " tidy" or
// " mess" to the script global "family_tree_blocks".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleHearthNode = "w1_z05_n020";
inline constexpr std::string_view kSampleOvenNode = "w1_z05_n051";
inline constexpr std::string_view kSampleSphereRoomNode = "w1_z06_n010";
inline constexpr std::string_view kSampleChamberDoorNode = "w1_z06_n020";
inline constexpr std::string_view kSamplePillowNode = "w1_z07_n020";
inline constexpr std::string_view kSampleShelfNode = "w1_z07_n030";
inline constexpr std::uint32_t kSampleRoomsVideoFrames = 16;
// The burning fire loops between these frames.
inline constexpr std::uint32_t kSampleFireLoopStart = 4;
inline constexpr std::uint32_t kSampleFireLoopEnd = 12;
// The smoke of burner b counts from kSampleSmokeMin[b] at dial 0 to
// kSampleSmokeMax[b] at 1; a dial at or above kSampleOvenThreshold lights
// its burner.
inline constexpr std::uint32_t kSampleSmokeMin[2] = {2, 3};
inline constexpr std::uint32_t kSampleSmokeMax[2] = {10, 30};
inline constexpr float kSampleOvenThreshold = 0.5f;
inline constexpr std::string_view kSampleFamilyBlocksGlobal = "family_tree_blocks";

std::vector<std::string_view> SampleZazuvurRoomNodeNames();
// The object items AddSampleZazuvurRooms adds to any of the nodes, in load order.
std::vector<std::string> SampleZazuvurRoomItems();
// The files of the node `nodeName`; nothing for another node.
void AddSampleZazuvurRooms(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);
// The sounds of the node's sound bank: the oven's gas "oven_gas_<d>" and
// start "oven_start_<b>" sounds.
std::vector<std::string> SampleZazuvurRoomSounds(std::string_view nodeName);

}  // namespace vt::testkit
