#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "config/application_directories.hpp"
#include "platform/webview/desktop_color_scheme.hpp"
#include "platform/webview/app_scheme_handler.hpp"
#include "platform/webview/application_context.hpp"
#include "platform/webview/application_hooks.hpp"
#include "platform/webview/automation.hpp"
#include "platform/webview/glib_ptr.hpp"
#include "platform/webview/main_window.hpp"

namespace fabulanos {

class Application;

// Collects what the application is made of before it is built.
class ApplicationBuilder {
 public:
  // Lets WebKitWebDriver drive the window; only for a start with --automation.
  ApplicationBuilder& allow_automation(bool allowed);

  // Opens the display, resolves the application directories and sets up the web context. Throws
  // (WebViewError, ConfigError) when the application cannot be built.
  std::unique_ptr<Application> build(ApplicationContext context);

 private:
  bool automation_ = false;
};

// The running application: one web context serving the embedded front end, and the windows of the
// configuration, created when the event loop is ready (its activate handler), with the owner's
// hooks around them (see ApplicationHooks). Lives on the user-interface thread.
class Application {
 public:
  Application(ApplicationContext context, bool automation);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Replaces the hooks. Call before run(); the hooks' captures must outlive run().
  void set_hooks(ApplicationHooks hooks);

  // Runs the event loop until the last window has closed.
  void run();

  const ApplicationContext& context() const { return context_; }
  const ApplicationDirectories& directories() const { return directories_; }
  // The window with the given label, or null when it does not exist (yet or any more).
  MainWindow* window(std::string_view label) const;

 private:
  static void on_activate(GtkApplication* application, gpointer self);
  void activate();
  void create_windows();

  const ApplicationContext context_;
  const ApplicationDirectories directories_;
  const bool automation_;
  GObjectPtr<GtkApplication> gtk_application_;
  GObjectPtr<WebKitWebContext> web_context_;
  AppSchemeHandler scheme_handler_;
  std::unique_ptr<AutomationSupport> automation_support_;
  std::unique_ptr<DesktopColorScheme> desktop_color_scheme_;
  ApplicationHooks hooks_;
  bool activated_ = false;
  std::vector<std::unique_ptr<MainWindow>> windows_;
};

}  // namespace fabulanos
