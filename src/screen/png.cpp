// PNG snapshots of the framebuffer through libpng, one palette index per pixel.
#include "screen/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace meridan {

namespace {

// libpng reports errors by longjmp, so everything it touches stays plain data here.
bool encode(const Surface& surface, std::FILE* file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[kPalette.size()];
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    palette[i].red = static_cast<png_byte>(kPalette[i] >> 16);
    palette[i].green = static_cast<png_byte>(kPalette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(kPalette[i]);
  }
  png_set_PLTE(png, info, palette, static_cast<int>(kPalette.size()));
  png_write_info(png, info);
  const std::uint8_t* pixels = surface.pixels();
  for (int y = 0; y < kScreenHeight; ++y) png_write_row(png, pixels + y * kScreenWidth);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const Surface& surface, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = encode(surface, file);
  // A full disk may only show when the buffered bytes are flushed.
  if (std::fflush(file) != 0) ok = false;
  if (std::fclose(file) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace meridan
