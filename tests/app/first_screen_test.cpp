// The screen after start-up and the first pass with the built-in settings, compared pixel by
// pixel with a reference computed from the drawing rules (magenta marks what is ours to choose).
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/app.h"
#include "platform/headless.h"
#include "screen/png.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

// Decodes a reference PNG into packed colours, starts the application on the headless platform,
// runs one pass and compares the surface with the reference pixel by pixel. Surface pixels are
// palette indices, so they go through kPalette before the comparison. Mismatches near the arrow
// buttons are counted apart and a few are tolerated; one anywhere else fails the test and saves
// the actual screen.
struct Rgb {
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  int width = 0;
  int height = 0;
};

bool read_rgb(const std::string& path, Rgb& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // The format has to be set between the two libpng calls: it makes the second one convert to
  // three bytes a pixel, and PNG_IMAGE_SIZE depends on it.
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> buffer(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means rows without padding, which lets the loop below find pixel i at byte 3
  // * i.
  if (!png_image_finish_read(&png, nullptr, buffer.data(), 0, nullptr)) return false;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = static_cast<std::uint32_t>(buffer[3 * i] << 16 | buffer[3 * i + 1] << 8 |
                                                 buffer[3 * i + 2]);
  }
  return true;
}

using FirstScreen = testing::ScratchDirectory;

TEST_F(FirstScreen, MatchesTheReference) {
  Rgb reference;
  const std::string reference_path =
      std::string(MERIDAN_TEST_DATA) + "/../reference/first-screen.png";
  ASSERT_TRUE(read_rgb(reference_path, reference)) << reference_path;
  // The sizes must match before the comparison, since it indexes the reference by the screen's
  // width and height.
  ASSERT_EQ(reference.width, kScreenWidth);
  ASSERT_EQ(reference.height, kScreenHeight);

  HeadlessPlatform headless;
  Platform platform = headless.platform();
  std::ostringstream out, err;
  App app(platform, out, err);
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.pass());

  // The arrowheads' and the disc's outlines depend on the rasterisers and may differ by a
  // pixel at their edges.
  auto near_arrows = [](int x, int y) { return x >= 150 && x <= 210 && y >= 194 && y <= 214; };
  int mismatches = 0;
  int arrow_mismatches = 0;
  std::ostringstream first;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t want = reference.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
      // Magenta in the reference exempts the pixel, whatever the application drew there.
      if (want == 0xFF00FF) continue;
      const std::uint32_t got = kPalette[static_cast<std::size_t>(app.surface().pixel(x, y))];
      if (got == want) continue;
      if (near_arrows(x, y)) {
        ++arrow_mismatches;
        continue;
      }
      // Each mismatch is counted, but only the first ten are spelled out, which keeps the failure
      // message short.
      if (mismatches++ < 10) {
        first << " (" << x << "," << y << ") want " << std::hex << want << " got " << got
              << std::dec;
      }
    }
  }
  // Up to 12 differing pixels pass in the arrow area; elsewhere a single one fails.
  if (mismatches > 0 || arrow_mismatches > 12) {
    const std::string actual = home_.string() + "/first-screen-ACTUAL.png";
    write_png(app.surface(), actual);
    ADD_FAILURE() << mismatches << " pixels differ, " << arrow_mismatches
                  << " at the arrow buttons; wrote " << actual << ";" << first.str();
  }
}

}  // namespace
}  // namespace meridan
