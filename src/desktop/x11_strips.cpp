// The strip image on X11: the window's visual and pixel format, the palette in its pixels, and
// the strips put into the window one request each.
#include "desktop/x11_strips.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <bit>
#include <cstddef>

#include "desktop/window_palette.h"
#include "screen/surface.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(MERIDAN_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#define MERIDAN_X11_STRIPS 1
#endif

namespace meridan {

namespace {

// Window rows a strip holds (fewer, down to a whole number of scaled screen rows): 32 rows of
// a 1280-pixel window are 160 KB.
constexpr int kStripRows = 32;

}  // namespace

#if defined(MERIDAN_X11_STRIPS)

struct X11Strips::Connection {
  ::Display* display = nullptr;
  ::Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  int bytes = 0;  // per pixel: 4 or 2
  GC gc = nullptr;
  unsigned long black = 0;
  WindowPalette palette;
  // The strip: `rows` lines of `pitch` bytes, as an image of `image_width` pixels.
  XImage* image = nullptr;
  std::vector<std::uint8_t> pixels;
  int image_width = 0;
  int rows = 0;
  int pitch = 0;

  ~Connection() {
    drop_image();
    if (gc != nullptr) XFreeGC(display, gc);
  }

  void drop_image() {
    if (image == nullptr) return;
    image->data = nullptr;  // the pixels are the vector's
    XDestroyImage(image);
    image = nullptr;
  }

  // An image as wide as the window and a strip tall; false when Xlib makes none.
  bool fit_image(int width, int scale) {
    const int rows_wanted = std::max(scale, kStripRows / scale * scale);
    if (image != nullptr && image_width == width && rows == rows_wanted) return true;
    drop_image();
    pitch = width * bytes;
    rows = rows_wanted;
    pixels.assign(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rows), 0);
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                         reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(width),
                         static_cast<unsigned>(rows), bytes * 8, pitch);
    if (image == nullptr) return false;
    // The pixels are written in this machine's order; Xlib swaps them for a server that
    // differs.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image_width = width;
    return true;
  }
};

X11Strips::X11Strips() = default;

X11Strips::~X11Strips() {
  close();
}

bool X11Strips::open(SDL_Window* window) {
  close();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  auto x = std::make_unique<Connection>();
  x->display = info.info.x11.display;
  x->window = info.info.x11.window;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x->display, x->window, &attributes) == 0 ||
      attributes.visual == nullptr ||
      (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)) {
    return false;
  }
  x->visual = attributes.visual;
  x->depth = attributes.depth;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(x->display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == x->depth) bits = formats[i].bits_per_pixel;
  }
  if (formats != nullptr) XFree(formats);
  if (bits != 32 && bits != 16) return false;
  x->bytes = bits / 8;
  // The palette in the visual's pixels, as SDL maps colours for a surface of this visual (a
  // direct-colour visual's colour map SDL has filled with even ramps).
  SDL_PixelFormat* format = SDL_AllocFormat(
      SDL_MasksToPixelFormatEnum(bits, static_cast<std::uint32_t>(x->visual->red_mask),
                                 static_cast<std::uint32_t>(x->visual->green_mask),
                                 static_cast<std::uint32_t>(x->visual->blue_mask), 0));
  if (format == nullptr) return false;
  x->palette.map(*format);
  x->black = SDL_MapRGB(format, 0, 0, 0);
  SDL_FreeFormat(format);
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  if (x->gc == nullptr) return false;
  XSetForeground(x->display, x->gc, x->black);
  x_ = std::move(x);
  return true;
}

void X11Strips::close() {
  x_.reset();
}

bool X11Strips::show(const std::uint8_t* indexed, const std::vector<DamageRect>& rects,
                     const WindowPicture& at, bool whole) {
  if (x_ == nullptr) return false;
  Connection& x = *x_;
  if (!x.fit_image(at.width, at.scale)) return false;
  if (whole) {
    // The margins around the screen, each band once.
    const int right = at.left + kScreenWidth * at.scale;
    const int bottom = at.top + kScreenHeight * at.scale;
    XRectangle bands[4];
    int count = 0;
    const auto band = [&](int bx, int by, int bw, int bh) {
      if (bw > 0 && bh > 0) {
        bands[count++] =
            XRectangle{static_cast<short>(bx), static_cast<short>(by),
                       static_cast<unsigned short>(bw), static_cast<unsigned short>(bh)};
      }
    };
    band(0, 0, at.width, at.top);
    band(0, bottom, at.width, at.height - bottom);
    band(0, at.top, at.left, bottom - at.top);
    band(right, at.top, at.width - right, bottom - at.top);
    if (count > 0) XFillRectangles(x.display, x.window, x.gc, bands, count);
  }
  const int step = x.rows / at.scale;  // screen rows a strip holds
  for (const DamageRect& r : rects) {
    const int window_x = at.left + r.x * at.scale;
    for (int y = r.y; y < r.y + r.h; y += step) {
      const int n = std::min(step, r.y + r.h - y);
      // Screen row y lands on the strip's first row.
      const ScaledTarget to{x.pixels.data(), x.pitch, at.scale, at.left, -y * at.scale};
      const DamageRect part{r.x, y, r.w, n};
      x.palette.copy(indexed, part, to, x.bytes);
      XPutImage(x.display, x.window, x.gc, x.image, window_x, 0, window_x, at.top + y * at.scale,
                static_cast<unsigned>(r.w * at.scale), static_cast<unsigned>(n * at.scale));
    }
  }
  XFlush(x.display);
  return true;
}

#else

struct X11Strips::Connection {};

X11Strips::X11Strips() = default;
X11Strips::~X11Strips() = default;
bool X11Strips::open(SDL_Window*) {
  return false;
}
void X11Strips::close() {}
bool X11Strips::show(const std::uint8_t*, const std::vector<DamageRect>&, const WindowPicture&,
                     bool) {
  return false;
}

#endif

}  // namespace meridan
