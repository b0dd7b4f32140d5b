#pragma once
// The in-game interface behaviours of the sample installation, all made by
// the testkit's writers.
//
// Common objects (the common object list names them): the global node hook
// ("aiglobal"), the interface bar with its frame widget, the hand with its
// clip and the user controls that move it (a transition from the normal
// cursor to state 2 and back, one action of the hand's clip), and the orbital
// bounding volumes of one model; then the options and help-map managers
// (sample_interface_pages.h).
//
// The menu node (kSampleMenuNode) brings the main menu, the loading icon, the
// black canvas and three state-panel buttons (resume, save, quit) of two
// states each, whose pictures are left out: what counts is the state.

#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleMenuNode = "w6_z01_n021";
inline constexpr std::string_view kSampleBarFrame = "bar_frame";
inline constexpr std::string_view kSampleHand = "hand";
inline constexpr std::string_view kSampleHandClip = "wave";
inline constexpr float kSampleHandClipSeconds = 0.5f;
inline constexpr std::string_view kSampleMenuButtons[] = {"resume_button", "save_button", "quit_button"};
inline constexpr std::string_view kSampleLoadingIcon = "loading_icon";

// Adds the common objects to `common`; gives their resources, in load order.
std::vector<std::string> AddSampleInterfaceObjects(M4BFolder& common);

// The menu node's items at the root of its archive, in load order.
std::vector<std::string> SampleMenuItems();
// Adds them to the files of the menu node.
void AddSampleMenu(std::vector<M4BFile>& nodeFiles);

}  // namespace vt::testkit
