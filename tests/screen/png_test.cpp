// PNG snapshots: what is written reads back as the same picture in the standard palette.
#include "screen/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace meridan {
namespace {

// Writes a Surface to a PNG file with write_png, reads it back through libpng as packed 8-bit RGB
// and compares the pixels with kPalette. Each test works in a temporary directory that the fixture
// creates beforehand and removes afterwards with all its contents.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel
};

// Reads any PNG back as 8-bit RGB through libpng's simplified interface.
bool read_png(const std::string& path, Image& image) {
  // libpng expects this structure zeroed and its version set before reading begins.
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&reader, path.c_str())) return false;
  // Reading the header fills in the file's own format, so RGB is requested after it, and before
  // PNG_IMAGE_SIZE, which depends on the format.
  reader.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(reader));
  // A row stride of 0 means rows without padding, which lets the loop below step through the bytes
  // three at a time.
  if (!png_image_finish_read(&reader, nullptr, bytes.data(), 0, nullptr)) return false;
  image.width = static_cast<int>(reader.width);
  image.height = static_cast<int>(reader.height);
  image.rgb.clear();
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    image.rgb.push_back(
        static_cast<std::uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
  }
  return true;
}

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("meridan-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(PngTest, RoundTripKeepsEveryColour) {
  Surface s;
  for (int c = 0; c < 16; ++c) {
    s.set_colour(c);
    s.fill_rect(40 * c, 0, 40 * c + 39, 479);
  }
  s.set_colour(15);
  // One white pixel at the bottom of the black bar: a picture written upside down would have it at
  // index 0.
  s.fill_rect(0, 479, 0, 479);
  const std::string path = (dir_ / "shot.png").string();
  ASSERT_TRUE(write_png(s, path));
  Image image;
  ASSERT_TRUE(read_png(path, image));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(image.rgb[static_cast<std::size_t>(40 * c + 20 + 240 * 640)],
              kPalette[static_cast<std::size_t>(c)])
        << c;
  }
  EXPECT_EQ(image.rgb[479 * 640], 0xFFFFFFu);  // bottom left corner
  EXPECT_EQ(image.rgb[479 * 640 + 639], kPalette[15]);
  EXPECT_EQ(image.rgb[0], 0x000000u);
}

TEST_F(PngTest, UnwritablePathFails) {
  Surface s;
  // The parent directory does not exist, and write_png must report that instead of creating it.
  EXPECT_FALSE(write_png(s, (dir_ / "missing" / "shot.png").string()));
  EXPECT_FALSE(write_png(s, dir_.string()));  // a directory, not a file
}

}  // namespace
}  // namespace meridan
