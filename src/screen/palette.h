// The 16 colour indices of the screen by name, and the one rule for a caption's colour on a
// coloured face.
#pragma once

namespace meridan {

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kCyan = 3;
constexpr int kRed = 4;
constexpr int kMagenta = 5;
constexpr int kBrown = 6;
constexpr int kLightGrey = 7;
constexpr int kDarkGrey = 8;
constexpr int kLightBlue = 9;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kLightMagenta = 13;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

// Red on the light faces (light grey, light green, light cyan, yellow, white), white on the
// others: the caption of a button or switch and the scale of the dial.
constexpr int caption_colour(int face_colour) {
  switch (face_colour) {
    case kLightGrey:
    case kLightGreen:
    case kLightCyan:
    case kYellow:
    case kWhite:
      return kRed;
    default:
      return kWhite;
  }
}

}  // namespace meridan
