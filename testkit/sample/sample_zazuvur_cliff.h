#pragma once
// Zazuvur's linking book stand node of the sample installation, w1_z01_n270:
// the linking book's panel and first state, the full-screen fly-by's panel
// and state, and a link node standing for the way to Vudurir, made with the
// video and animation writers and loaded by the node loader. The sample's
// game state holds no visit to the linking chamber, so the stand shows the
// book and keeps the fly-by hidden.
//
// Into the node's files, in load order:
//   video/zazuvur_book.bik.alt   the timing of both videos
//   zazuvur_<video>.bin          "book_state", "flyby_state"
//   zazuvur_<panel>.bin          "book_panel", "flyby_panel"
//   zazuvur_<link>.bin           "link_to_vudurir"
//   ai/<key>/<key>.ai            the behaviour's member lines

#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleBookStandNode = "w1_z01_n270";

// The object items AddSampleZazuvurCliff adds, in load order.
std::vector<std::string> SampleZazuvurCliffItems();
void AddSampleZazuvurCliff(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
