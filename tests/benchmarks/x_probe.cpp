// What the X server shows, for the benchmarks and the window tests. Three modes:
//   x_probe text X Y W H MIN_DARK TIMEOUT_MS
//     prints the wall-clock time (epoch ms) of the first frame in which the screen region is mostly
//     light and holds at least MIN_DARK dark pixels (text drawn), or "timeout";
//   x_probe key X Y W H COUNT
//     sends COUNT presses of "a" through XTest to the focused window and prints, for each, the ms
//     from the press to the first change of the region wider than a caret;
//   x_probe frames X Y W H DURATION_MS
//     prints, for each change of the region within the duration, the epoch ms, a hash of its
//     pixels and how many of them are pure magenta (ff00ff).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct ScreenArea {
  int x, y, width, height;
};

double epoch_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

std::vector<unsigned long> grab(Display* display, const ScreenArea& r) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), r.x, r.y, r.width, r.height,
                            AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels(static_cast<size_t>(r.width) * r.height);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) pixels[y * r.width + x] = XGetPixel(image, x, y);
  XDestroyImage(image);
  return pixels;
}

bool below(unsigned long pixel, unsigned long level) {
  return ((pixel >> 16) & 0xff) < level && ((pixel >> 8) & 0xff) < level && (pixel & 0xff) < level;
}

int watch_text(Display* display, const ScreenArea& region, long min_dark, double timeout_ms) {
  const double start = epoch_ms();
  while (epoch_ms() - start < timeout_ms) {
    // Leaves the X server time for the window's own requests.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double at = epoch_ms();
    long dark = 0, light = 0;
    const std::vector<unsigned long> pixels = grab(display, region);
    for (unsigned long pixel : pixels) {
      dark += below(pixel, 90) ? 1 : 0;
      light += below(pixel, 200) ? 0 : 1;
    }
    // Text on a light page: the bare root (black) before the window maps does not count.
    if (dark >= min_dark && light * 2 >= static_cast<long>(pixels.size())) {
      std::printf("%.1f\n", at);
      return 0;
    }
  }
  std::puts("timeout");
  return 1;
}

// Wider than a caret: a changed glyph, not a blink.
bool changed(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b, int width) {
  int left = width, right = -1;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      const int x = static_cast<int>(i % width);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  return right - left >= 3;
}

int watch_keys(Display* display, const ScreenArea& region, int count) {
  const KeyCode key = XKeysymToKeycode(display, XK_a);
  for (int i = 0; i < count; ++i) {
    const std::vector<unsigned long> before = grab(display, region);
    const double start = epoch_ms();
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    XFlush(display);
    while (!changed(before, grab(display, region), region.width)) {
      if (epoch_ms() - start > 20000) {
        std::puts("timeout");
        return 1;
      }
    }
    std::printf("%.2f\n", epoch_ms() - start);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  }
  return 0;
}

int watch_frames(Display* display, const ScreenArea& region, double duration_ms) {
  const double start = epoch_ms();
  unsigned long long last = 0;
  while (epoch_ms() - start < duration_ms) {
    const double at = epoch_ms();
    const std::vector<unsigned long> pixels = grab(display, region);
    unsigned long long hash = 1469598103934665603ull;  // FNV-1a
    long magenta = 0;
    for (unsigned long pixel : pixels) {
      hash = (hash ^ (pixel & 0xffffff)) * 1099511628211ull;
      magenta += (pixel & 0xffffff) == 0xff00ff ? 1 : 0;
    }
    if (hash != last) {
      std::printf("%.1f %llx %ld\n", at, hash, magenta);
      std::fflush(stdout);
      last = hash;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fputs("usage: x_probe text|key|frames X Y W H MIN_DARK TIMEOUT_MS|COUNT|DURATION_MS\n",
               stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("x_probe: no display\n", stderr);
    return 2;
  }
  const ScreenArea region{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                          std::atoi(argv[5])};
  const std::string_view mode = argv[1];
  if (mode == "frames") return watch_frames(display, region, std::atof(argv[6]));
  return mode == "text" ? watch_text(display, region, std::atol(argv[6]),
                                     argc > 7 ? std::atof(argv[7]) : 30000)
                        : watch_keys(display, region, std::atoi(argv[6]));
}
