#pragma once
// The state tabs' pictures, drawn in code for this program: the Vorer gate's
// two pin arrows, the Vudurir streams' markers and the Vudurir workshop's six
// coloured balls. Each is known by the number the tabs ask for.

#include <QColor>
#include <QImage>

namespace vt {

// The pin arrows of the Vorer gate puzzle, 5 x 12, black on white.
inline constexpr int kPinDownPicture = 400;
inline constexpr int kPinUpPicture = 401;
// The Vudurir stream markers, 16 x 16 discs: dry (red) and carrying water (green).
inline constexpr int kDryStreamPicture = 200;
inline constexpr int kWaterStreamPicture = 201;
// The Vudurir workshop balls, 16 x 16 discs: 210 + colour index 0 to 5 for red,
// green, blue, cyan, magenta and yellow.
inline constexpr int kFirstBallPicture = 210;
inline constexpr int kBallPictureCount = 6;

// The picture of that number; a null image for a number the program has no
// picture of.
QImage StateTabPicture(int number);

// A 16 x 16 disc of the colour with soft edges on a transparent background.
QImage DiscPicture(QColor colour);

}  // namespace vt
