// Times a real key press to changed pixels on the X screen. Reads commands on stdin, one a line:
//   find               prints "origin X Y": the top-left corner of the 8x8 magenta marker on screen
//   keys N X Y W H     presses "e" N times through XTest, each time polling the screen region X Y W H
//                      until it differs from its look before the press; prints one line of
//                      milliseconds per key ("timeout" after two seconds without a change)
// Built by bench/key_to_pixels.mjs with: cc -O2 key_to_pixels_probe.c -lX11 -lXtst

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
  struct timespec t = {(time_t)(ms / 1e3), (long)((ms - (time_t)(ms / 1e3) * 1e3) * 1e6)};
  nanosleep(&t, NULL);
}

static int is_marker(XImage *image, int x, int y) {
  unsigned long pixel = XGetPixel(image, x, y);
  return ((pixel >> 16) & 0xff) == 0xff && ((pixel >> 8) & 0xff) == 0 && (pixel & 0xff) == 0xff;
}

static void find_marker(Display *display, Window root) {
  XWindowAttributes screen;
  XGetWindowAttributes(display, root, &screen);
  XImage *image = XGetImage(display, root, 0, 0, screen.width, screen.height, AllPlanes, ZPixmap);
  for (int y = 0; y + 7 < screen.height; y++)
    for (int x = 0; x + 7 < screen.width; x++)
      if (is_marker(image, x, y) && is_marker(image, x + 7, y + 7) && is_marker(image, x + 7, y) && is_marker(image, x, y + 7)) {
        printf("origin %d %d\n", x, y);
        XDestroyImage(image);
        return;
      }
  printf("origin none\n");
  XDestroyImage(image);
}

static int same_pixels(XImage *a, XImage *b) {
  return memcmp(a->data, b->data, (size_t)a->bytes_per_line * a->height) == 0;
}

static void press_keys(Display *display, Window root, int count, int x, int y, int width, int height) {
  KeyCode key = XKeysymToKeycode(display, XK_e);
  for (int index = 0; index < count; index++) {
    XImage *before = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
    double start = now_ms();
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    XFlush(display);
    double changed = -1;
    while (now_ms() - start < 2000) {
      XImage *seen = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
      int same = same_pixels(before, seen);
      XDestroyImage(seen);
      if (!same) {
        changed = now_ms() - start;
        break;
      }
      sleep_ms(0.25);
    }
    XDestroyImage(before);
    if (changed < 0) printf("timeout\n");
    else printf("%.2f\n", changed);
    fflush(stdout);
    // Lets the frame and the caret settle before the next key.
    sleep_ms(300);
  }
}

int main(void) {
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no X display\n");
    return 1;
  }
  Window root = DefaultRootWindow(display);
  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    int count, x, y, width, height;
    if (strncmp(line, "find", 4) == 0) find_marker(display, root);
    else if (sscanf(line, "keys %d %d %d %d %d", &count, &x, &y, &width, &height) == 5)
      press_keys(display, root, count, x, y, width, height);
    fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
