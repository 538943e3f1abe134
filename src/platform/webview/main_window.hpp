#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "config/window_definition.hpp"

namespace fabulanos {

// The window of one window definition, holding one web view that loads the definition's page from
// the application's scheme. The window belongs to GTK: it is destroyed when the user closes it,
// after which window() and web_view() answer null.
//
// Threads: UI thread only.
class MainWindow {
 public:
  struct Options {
    GtkApplication* application = nullptr;
    WebKitWebContext* web_context = nullptr;
    bool controlled_by_automation = false;
  };

  // Creates the window and its web view, hidden and with nothing loaded yet.
  MainWindow(const WindowDefinition& definition, const Options& options);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  const std::string& label() const { return label_; }
  GtkWindow* window() const { return window_; }
  WebKitWebView* web_view() const { return web_view_; }

  // Starts loading the page and shows the window. Called once, after the view has been prepared.
  void open();

 private:
  static void on_window_destroy(GtkWidget* widget, gpointer self);

  std::string label_;
  std::string page_uri_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  gulong destroy_handler_ = 0;
};

}  // namespace fabulanos
