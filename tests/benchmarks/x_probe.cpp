// What the X server shows, for the benchmarks and the window tests. Four modes:
//   x_probe text X Y W H MIN_DARK TIMEOUT_MS
//     prints the wall-clock time (epoch ms) of the first frame in which the screen region is mostly
//     light and holds at least MIN_DARK dark pixels (text drawn), or "timeout";
//   x_probe live X Y W H CLICK_X CLICK_Y MIN_DARK TIMEOUT_MS RETRY_MS
//     waits for the first frame in which the screen region is mostly light and holds at least
//     MIN_DARK dark pixels (text drawn), then clicks at CLICK_X, CLICK_Y and types "x" there, as a
//     user who acts on the first frame that shows the note, and again each time RETRY_MS pass
//     with the key not shown. Prints, in epoch ms, "window T" (the region's first change), "text
//     T", "typed T" for each click and key, and "live T": the first frame after a key that differs
//     from the one before it by more than a caret; "timeout" when TIMEOUT_MS pass first;
//   x_probe key X Y W H COUNT
//     sends COUNT presses of "a" through XTest to the focused window and prints, for each, the
//     epoch ms of the press and the ms from it to the first change of the region wider than a
//     caret;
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

unsigned long long hash_of(const std::vector<unsigned long>& pixels) {
  unsigned long long hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned long pixel : pixels) hash = (hash ^ (pixel & 0xffffff)) * 1099511628211ull;
  return hash;
}

bool below(unsigned long pixel, unsigned long level) {
  return ((pixel >> 16) & 0xff) < level && ((pixel >> 8) & 0xff) < level && (pixel & 0xff) < level;
}

// Text on a light page: the bare root (black) before the window maps does not count.
bool shows_text(const std::vector<unsigned long>& pixels, long min_dark) {
  long dark = 0, light = 0;
  for (unsigned long pixel : pixels) {
    dark += below(pixel, 90) ? 1 : 0;
    light += below(pixel, 200) ? 0 : 1;
  }
  return dark >= min_dark && light * 2 >= static_cast<long>(pixels.size());
}

// A click at the point, then a typed "x". With no window manager the keyboard goes to the window
// under the pointer, as a click would give it the keyboard with one. The key comes 20 ms after
// the click, as a quick user's would: WebKitGTK loses a key sent in the same instant.
void click_and_type(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  XFlush(display);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const KeyCode key = XKeysymToKeycode(display, XK_x);
  XTestFakeKeyEvent(display, key, True, 0);
  XTestFakeKeyEvent(display, key, False, 0);
  XFlush(display);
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

int watch_text(Display* display, const ScreenArea& region, long min_dark, double timeout_ms) {
  const double start = epoch_ms();
  while (epoch_ms() - start < timeout_ms) {
    // Leaves the X server time for the window's own requests.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double at = epoch_ms();
    if (shows_text(grab(display, region), min_dark)) {
      std::printf("%.1f\n", at);
      return 0;
    }
  }
  std::puts("timeout");
  return 1;
}

int watch_live(Display* display, const ScreenArea& region, int click_x, int click_y, long min_dark,
               double timeout_ms, double retry_ms) {
  const double start = epoch_ms();
  const unsigned long long before = hash_of(grab(display, region));
  bool window_seen = false;
  std::vector<unsigned long> shown;
  for (;;) {
    // Leaves the X server time for the window's own requests.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double at = epoch_ms();
    if (at - start > timeout_ms) {
      std::puts("timeout");
      return 1;
    }
    shown = grab(display, region);
    if (!window_seen && hash_of(shown) != before) {
      window_seen = true;
      std::printf("window %.1f\n", at);
    }
    if (shows_text(shown, min_dark)) {
      std::printf("text %.1f\n", at);
      break;
    }
  }
  for (;;) {
    const std::vector<unsigned long> unchanged = grab(display, region);
    click_and_type(display, click_x, click_y);
    const double typed = epoch_ms();
    std::printf("typed %.1f\n", typed);
    while (epoch_ms() - typed < retry_ms) {
      if (epoch_ms() - start > timeout_ms) {
        std::puts("timeout");
        return 1;
      }
      const double at = epoch_ms();
      if (changed(unchanged, grab(display, region), region.width)) {
        std::printf("live %.1f\n", at);
        return 0;
      }
    }
  }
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
    std::printf("%.1f %.2f\n", start, epoch_ms() - start);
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
    const unsigned long long hash = hash_of(pixels);
    if (hash != last) {
      const long magenta = std::count_if(pixels.begin(), pixels.end(), [](unsigned long pixel) {
        return (pixel & 0xffffff) == 0xff00ff;
      });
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
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (argc < 7 || (mode == "live" && argc < 11)) {
    std::fputs(
        "usage: x_probe text X Y W H MIN_DARK TIMEOUT_MS\n"
        "       x_probe live X Y W H CLICK_X CLICK_Y MIN_DARK TIMEOUT_MS RETRY_MS\n"
        "       x_probe key X Y W H COUNT\n"
        "       x_probe frames X Y W H DURATION_MS\n",
        stderr);
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("x_probe: no display\n", stderr);
    return 2;
  }
  const ScreenArea region{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                          std::atoi(argv[5])};
  if (mode == "live")
    return watch_live(display, region, std::atoi(argv[6]), std::atoi(argv[7]), std::atol(argv[8]),
                      std::atof(argv[9]), std::atof(argv[10]));
  if (mode == "text")
    return watch_text(display, region, std::atol(argv[6]), argc > 7 ? std::atof(argv[7]) : 30000);
  if (mode == "frames") return watch_frames(display, region, std::atof(argv[6]));
  if (mode == "key") return watch_keys(display, region, std::atoi(argv[6]));
  std::fprintf(stderr, "x_probe: no mode %s\n", argv[1]);
  return 2;
}
