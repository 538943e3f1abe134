// Watches the X screen for the benchmarks. Reads commands on stdin, one a line:
//   find               prints "origin X Y": the top-left corner of the 8x8 magenta marker on screen
//   keys N X Y W H     presses "e" N times through XTest, each time polling the screen region X Y W H
//                      until it differs from its look before the press; prints one line of
//                      milliseconds per key ("timeout" after two seconds without a change)
//   grab X Y W H FILE  writes the region's pixels to FILE; prints "grabbed"
//   wait X Y W H FILE  polls the region until its pixels equal FILE's; prints the wall-clock time of the
//                      first equal poll in milliseconds since the epoch, the clock a launcher's `date +%s%N`
//                      reads ("timeout" after a minute)
// Built by bench/screenProbe.mjs with: cc -O2 screen_probe.c -lX11 -lXtst

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static double wall_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
  struct timespec t = {(time_t)(ms / 1e3), (long)((ms - (time_t)(ms / 1e3) * 1e3) * 1e6)};
  nanosleep(&t, NULL);
}

static int is_marker(XImage* image, int x, int y) {
  unsigned long pixel = XGetPixel(image, x, y);
  return ((pixel >> 16) & 0xff) == 0xff && ((pixel >> 8) & 0xff) == 0 && (pixel & 0xff) == 0xff;
}

static void find_marker(Display* display, Window root) {
  XWindowAttributes screen;
  XGetWindowAttributes(display, root, &screen);
  XImage* image = XGetImage(display, root, 0, 0, screen.width, screen.height, AllPlanes, ZPixmap);
  for (int y = 0; y + 7 < screen.height; y++)
    for (int x = 0; x + 7 < screen.width; x++)
      if (is_marker(image, x, y) && is_marker(image, x + 7, y + 7) && is_marker(image, x + 7, y) &&
          is_marker(image, x, y + 7)) {
        printf("origin %d %d\n", x, y);
        XDestroyImage(image);
        return;
      }
  printf("origin none\n");
  XDestroyImage(image);
}

static int same_pixels(XImage* a, XImage* b) {
  return memcmp(a->data, b->data, (size_t)a->bytes_per_line * a->height) == 0;
}

static void press_keys(Display* display, Window root, int count, int x, int y, int width, int height) {
  KeyCode key = XKeysymToKeycode(display, XK_e);
  for (int index = 0; index < count; index++) {
    XImage* before = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
    double start = now_ms();
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    XFlush(display);
    double changed = -1;
    while (now_ms() - start < 2000) {
      XImage* seen = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
      int same = same_pixels(before, seen);
      XDestroyImage(seen);
      if (!same) {
        changed = now_ms() - start;
        break;
      }
      sleep_ms(0.25);
    }
    XDestroyImage(before);
    if (changed < 0)
      printf("timeout\n");
    else
      printf("%.2f\n", changed);
    fflush(stdout);
    // Lets the frame and the caret settle before the next key.
    sleep_ms(300);
  }
}

static size_t image_size(XImage* image) { return (size_t)image->bytes_per_line * image->height; }

static void grab(Display* display, Window root, int x, int y, int width, int height, const char* path) {
  XImage* image = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
  FILE* file = fopen(path, "wb");
  fwrite(image->data, 1, image_size(image), file);
  fclose(file);
  XDestroyImage(image);
  printf("grabbed\n");
}

static void wait_for_look(Display* display, Window root, int x, int y, int width, int height, const char* path) {
  FILE* file = fopen(path, "rb");
  fseek(file, 0, SEEK_END);
  size_t size = (size_t)ftell(file);
  rewind(file);
  char* wanted = malloc(size);
  size_t read = fread(wanted, 1, size, file);
  fclose(file);
  double start = wall_ms();
  double seen = -1;
  while (seen < 0 && wall_ms() - start < 60000) {
    // The region is off screen while no window covers it (XGetImage fails then).
    XImage* image = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
    double now = wall_ms();
    if (image) {
      if (read == size && image_size(image) == size && memcmp(image->data, wanted, size) == 0) seen = now;
      XDestroyImage(image);
    }
    // Every 2 ms: far below a display frame, and light on the machine being measured.
    if (seen < 0) sleep_ms(2);
  }
  free(wanted);
  if (seen < 0)
    printf("timeout\n");
  else
    printf("%.3f\n", seen);
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no X display\n");
    return 1;
  }
  Window root = DefaultRootWindow(display);
  char line[4096];
  char path[4000];
  while (fgets(line, sizeof line, stdin)) {
    int count, x, y, width, height;
    if (strncmp(line, "find", 4) == 0)
      find_marker(display, root);
    else if (sscanf(line, "keys %d %d %d %d %d", &count, &x, &y, &width, &height) == 5)
      press_keys(display, root, count, x, y, width, height);
    else if (sscanf(line, "grab %d %d %d %d %3999s", &x, &y, &width, &height, path) == 5)
      grab(display, root, x, y, width, height, path);
    else if (sscanf(line, "wait %d %d %d %d %3999s", &x, &y, &width, &height, path) == 5)
      wait_for_look(display, root, x, y, width, height, path);
    fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
