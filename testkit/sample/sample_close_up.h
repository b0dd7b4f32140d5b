#pragma once
// The sample's close-up node (kSampleCloseUpNode), which shows the screen
// effects and a sprite group through the program's frame. It brings its own
// object list: the sample meshes, a picture texture, a sprite group (type 46)
// holding an image widget of that picture, and two blocks:
//   "<node>_init"    the lens over the link node "zone_link", the projector
//                    from the eye onto the quad of two materials, both on
//   "<node>_deinit"  both off again, the projector's geometry forgotten
// Its lines are the "Afx" commands as the game's blocks write them.

#include <string>
#include <string_view>
#include <vector>

#include "testkit/sample/sample_nodes.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleCloseUpNode = "w1_z01_n030";
inline constexpr std::string_view kSampleSpriteGroup = "sprites";
inline constexpr std::string_view kSampleSprite = "sprite";
inline constexpr std::string_view kSampleSpritePicture = "sprite_picture";
// Where the image widget lies on the interface plane (x, y, width, height),
// which the sprite overlay's camera shows in the middle of the screen.
inline constexpr float kSampleSpriteRect[4] = {0.35f, -0.7f, 0.3f, 0.4f};
// The lamp's orientation (pitch, yaw) and field of view: from the eye onto
// the quad of two materials, six ahead and 1.5 below.
inline constexpr float kSampleProjectorOrientation[2] = {-14.0f, 0.0f};
inline constexpr float kSampleProjectorFov = 40.0f;

std::vector<std::string> SampleCloseUpInitLines(std::string_view nodeName);
// Gives the node of that name in `nodes`, when there is one, its files.
void AddSampleCloseUp(std::vector<SampleNode>& nodes);

}  // namespace vt::testkit
