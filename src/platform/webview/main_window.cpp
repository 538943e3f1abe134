#include "platform/webview/main_window.hpp"

#include "platform/webview/app_scheme_handler.hpp"

namespace fabulanos {
namespace {

void apply_size(GtkWindow* window, const WindowDefinition& definition) {
  gtk_window_set_default_size(window, definition.width, definition.height);
  if (definition.min_width > 0 || definition.min_height > 0) {
    // Geometry hints reach the window manager, so interactive resizing stops at the minimum too.
    GdkGeometry geometry{};
    geometry.min_width = definition.min_width;
    geometry.min_height = definition.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  if (definition.maximized) gtk_window_maximize(window);
}

}  // namespace

MainWindow::MainWindow(const WindowDefinition& definition, const Options& options)
    : label_(definition.label), page_uri_(std::string(app_origin) + "/" + definition.url) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_application(window_, options.application);
  gtk_window_set_title(window_, definition.title.c_str());
  apply_size(window_, definition);

  // The save and export chimes follow an awaited host call, long after the user's gesture.
  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", options.web_context,
                                           "is-controlled-by-automation", options.controlled_by_automation,
                                           "website-policies", policies, nullptr));
  g_object_unref(policies);
  WebKitSettings* settings = webkit_web_view_get_settings(web_view_);
  g_object_set(settings, "enable-webaudio", TRUE, "media-playback-requires-user-gesture", FALSE, nullptr);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));
  destroy_handler_ = g_signal_connect(window_, "destroy", G_CALLBACK(on_window_destroy), this);
  // WebDriver closes its browsing context when a session ends. A page's own window.close() must not
  // close the window behind the application's back, so only a driven view listens.
  if (options.controlled_by_automation) {
    g_signal_connect_swapped(web_view_, "close", G_CALLBACK(gtk_widget_destroy), window_);
  }
}

void MainWindow::open() {
  webkit_web_view_load_uri(web_view_, page_uri_.c_str());
  gtk_widget_show_all(GTK_WIDGET(window_));
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) g_signal_handler_disconnect(window_, destroy_handler_);
}

void MainWindow::on_window_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  window->window_ = nullptr;
  window->web_view_ = nullptr;
}

}  // namespace fabulanos
