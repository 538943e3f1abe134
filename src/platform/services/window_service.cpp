/*
 * Connects the main window's GTK signals to the page's close event. A close request either goes
 * through at once or is held while the page is told, and the page then calls destroy(). Once the
 * window is destroyed the pointer is null, and destroy() and focus() do nothing.
 */
#include "platform/services/window_service.hpp"

#include <gtk/gtk.h>

#include "platform/services/event_service.hpp"
#include "platform/services/guarded_callback.hpp"

namespace fabulanos {
namespace {

constexpr const char* close_requested_event = "close-requested";

}  // namespace

// The handlers carry `this` as their data, so they must be gone before the service is.
WindowService::~WindowService() {
  if (window_ == nullptr) return;
  g_signal_handler_disconnect(window_, delete_handler_);
  g_signal_handler_disconnect(window_, destroy_handler_);
}

void WindowService::attach(GtkWindow* window) {
  window_ = window;
  delete_handler_ = g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), this);
  destroy_handler_ = g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);
}

void WindowService::destroy() {
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
}

void WindowService::focus() {
  if (window_ != nullptr) gtk_window_present(window_);
}

int WindowService::on_delete_event(GtkWidget*, GdkEvent*, WindowService* self) {
  // Stays false unless the page holds the close. Returning true stops GTK's default handling,
  // which would destroy the window.
  bool held = false;
  guarded_callback([&] { held = self->hold_close_for_page(); });
  return held;
}

void WindowService::on_destroy(GtkWidget*, WindowService* self) {
  // GTK disconnects a destroyed widget's handlers itself.
  self->window_ = nullptr;
}

bool WindowService::hold_close_for_page() {
  if (!events_.page_alive() || !events_.has_listener(close_requested_event)) return false;
  events_.emit(close_requested_event, "null", [this](bool delivered) {
    // A page that cannot take the event any more must not keep the window open.
    if (!delivered) destroy();
  });
  return true;
}

}  // namespace fabulanos
