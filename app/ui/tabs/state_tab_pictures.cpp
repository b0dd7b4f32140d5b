/*
 * Draws the tabs' pictures in memory, either from rows of text or as shaded discs. StateTabPicture
 * picks the drawing and its colour by number and draws a new image on each call. An unknown number
 * gives a null image, which TVImageControl::LoadProgramPicture takes as failure.
 */
#include "app/ui/tabs/state_tab_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace vt {

namespace {

// Rows from top to bottom, '0' black and '1' white.
constexpr std::array<std::string_view, 12> kPinDownRows{
    "11011", "11011", "11011", "11011", "11011", "11011", "01010", "01010", "10001", "10001", "11011", "11011",
};
// The rows of kPinDownRows in reverse order; a change to one arrow needs the same change in the
// other.
constexpr std::array<std::string_view, 12> kPinUpRows{
    "11011", "11011", "10001", "10001", "01010", "01010", "11011", "11011", "11011", "11011", "11011", "11011",
};

// Each row must have 5 characters to match the image's width. A new QImage holds undefined pixels,
// so every one is written.
QImage BitmapPicture(const std::array<std::string_view, 12>& rows)
{
    QImage picture(5, 12, QImage::Format_RGB32);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            picture.setPixel(static_cast<int>(x), static_cast<int>(y), rows[y][x] == '0' ? 0xFF000000u : 0xFFFFFFFFu);
    return picture;
}

}  // namespace

QImage DiscPicture(QColor colour)
{
    constexpr int kSize = 16;
    // This is 7.5, between the two middle pixels, which keeps a disc of even size symmetric.
    constexpr double kCentre = (kSize - 1) / 2.0;
    constexpr double kRadius = 7.0;
    constexpr double kEdge = 1.5;  // the width of the soft rim
    QImage picture(kSize, kSize, QImage::Format_ARGB32);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double d = std::hypot(x - kCentre, y - kCentre);
            // The rim fades around the radius: full at a distance of 6.25, half at 7 and nothing
            // at 7.75.
            const double coverage = std::clamp((kRadius - d) / kEdge + 0.5, 0.0, 1.0);
            // A light from the upper left, so the disc reads as a ball.
            const double light = std::hypot(x - (kCentre - 2.5), y - (kCentre - 2.5)) / (kRadius * 1.6);
            // Brightest at (5, 5), where the shade is 1.25: a channel of 200 becomes 250, and one
            // of 230 becomes 288 and is cut to 255. From about 7.8 pixels away it stays at 0.55.
            const double shade = std::clamp(1.25 - light, 0.55, 1.25);
            auto channel = [&](int c) { return std::clamp(static_cast<int>(std::lround(c * shade)), 0, 255); };
            QColor pixel(channel(colour.red()), channel(colour.green()), channel(colour.blue()),
                         static_cast<int>(std::lround(coverage * 255)));
            picture.setPixelColor(x, y, pixel);
        }
    }
    return picture;
}

QImage StateTabPicture(int number)
{
    // The order is the colour index the callers count from kFirstBallPicture.
    static const std::array<QColor, kBallPictureCount> kBallColours{
        QColor(215, 40, 40), QColor(40, 180, 60), QColor(50, 80, 220),
        QColor(40, 200, 210), QColor(210, 50, 200), QColor(230, 210, 40),
    };
    switch (number) {
    case kPinDownPicture:
        return BitmapPicture(kPinDownRows);
    case kPinUpPicture:
        return BitmapPicture(kPinUpRows);
    case kDryStreamPicture:
        return DiscPicture(QColor(200, 45, 35));
    case kWaterStreamPicture:
        return DiscPicture(QColor(45, 170, 60));
    default:
        // 213 takes entry 3; 216 is past the last entry and gives the null image.
        if (number >= kFirstBallPicture && number < kFirstBallPicture + kBallPictureCount)
            return DiscPicture(kBallColours[static_cast<std::size_t>(number - kFirstBallPicture)]);
        return {};
    }
}

}  // namespace vt
