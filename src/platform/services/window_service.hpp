#pragma once

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace fabulanos {

class EventService;

// windowService for the main window: destroy, focus, and the close request, which the page may
// hold back. A close from the window manager becomes the page event "close-requested" while a
// page listener exists and its web process lives; otherwise the window closes at once, so it
// can always be closed. The page closes the window itself with destroy(), which asks nothing.
//
// Threads: UI thread only.
class WindowService {
 public:
  explicit WindowService(EventService& events) : events_(events) {}
  ~WindowService();
  WindowService(const WindowService&) = delete;
  WindowService& operator=(const WindowService&) = delete;

  // The window must outlive this service or be destroyed through it.
  void attach(GtkWindow* window);

  void destroy();
  // Brings the window to the front; nothing when there is none.
  void focus();
  GtkWindow* window() const { return window_; }

 private:
  static int on_delete_event(GtkWidget* widget, GdkEvent* event, WindowService* self);
  static void on_destroy(GtkWidget* widget, WindowService* self);
  bool hold_close_for_page();

  EventService& events_;
  GtkWindow* window_ = nullptr;
  unsigned long delete_handler_ = 0;
  unsigned long destroy_handler_ = 0;
};

}  // namespace fabulanos
