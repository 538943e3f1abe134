/*
 * Ties the web context, the app scheme, the optional automation and the windows together under one
 * GtkApplication. Construction does everything that needs no window; the windows come only when
 * run() starts the event loop and GTK emits "activate", which leads through on_activate() to
 * activate() and create_windows(). Hooks therefore have to be set before run(). A failure while
 * building reaches the caller as an exception, while one during activation ends the process.
 */
#include "platform/webview/application.hpp"

#include <algorithm>

#include "platform/webview/start_up_failure.hpp"
#include "platform/webview/web_context.hpp"
#include "platform/webview/webview_error.hpp"
#include "platform/webview/window_icon_pixbuf.hpp"

namespace fabulanos {

ApplicationBuilder& ApplicationBuilder::allow_automation(bool allowed) {
  automation_ = allowed;
  return *this;
}

std::unique_ptr<Application> ApplicationBuilder::build(ApplicationContext context) {
  // GtkApplication would go on without a display and crash at the first window.
  if (!gtk_init_check(nullptr, nullptr)) throw WebViewError("cannot open the display");
  return std::make_unique<Application>(std::move(context), automation_);
}

// The initialisers depend on the members' declaration order: the directories read the stored
// context, the web context reads the directories, and the scheme handler keeps references into
// context_.
Application::Application(ApplicationContext context, bool automation)
    : context_(std::move(context)),
      directories_(resolve_application_directories(context_.configuration.identifier, process_environment())),
      automation_(automation),
      // Single-instance handling is the business of its own service, so GTK's is off.
      gtk_application_(GObjectPtr<GtkApplication>::adopt(
          gtk_application_new(context_.configuration.identifier.c_str(), G_APPLICATION_NON_UNIQUE))),
      web_context_(create_web_context(directories_)),
      scheme_handler_(*context_.assets, context_.configuration.production_policy) {
  scheme_handler_.register_on(web_context_.get());
  if (automation_) {
    // The label is copied into the callback and the window looked up per request, since no window
    // exists yet and it may have closed by then.
    const std::string main_label = context_.configuration.window.label;
    automation_support_ = std::make_unique<AutomationSupport>(web_context_.get(), context_.package,
                                                              [this, main_label]() -> WebKitWebView* {
                                                                MainWindow* main = window(main_label);
                                                                return main != nullptr ? main->web_view() : nullptr;
                                                              });
  }
  g_signal_connect(gtk_application_.get(), "activate", G_CALLBACK(on_activate), this);
}

void Application::set_hooks(ApplicationHooks hooks) { hooks_ = std::move(hooks); }

void Application::run() { g_application_run(G_APPLICATION(gtk_application_.get()), 0, nullptr); }

MainWindow* Application::window(std::string_view label) const {
  const auto found = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w->label() == label; });
  // A closed window keeps its entry with a null GtkWindow, so it counts as missing.
  return found != windows_.end() && (*found)->window() != nullptr ? found->get() : nullptr;
}

// Exceptions must stop here, because GLib's C signal code calls this and cannot pass them on.
void Application::on_activate(GtkApplication*, gpointer self) {
  try {
    static_cast<Application*>(self)->activate();
  } catch (const std::exception& error) {
    fail_start_up(std::string("starting the application failed: ") + error.what());
  }
}

void Application::activate() {
  if (activated_) return;
  activated_ = true;
  if (hooks_.prepare_web_context) hooks_.prepare_web_context(web_context_.get());
  create_windows();
  if (hooks_.ready) hooks_.ready();
}

void Application::create_windows() {
  gtk_window_set_default_icon(window_icon_pixbuf(context_.default_window_icon).get());
  desktop_color_scheme_ = std::make_unique<DesktopColorScheme>();
  const WindowDefinition& definition = context_.configuration.window;
  if (!definition.create) return;
  // Stored before the hook runs, so window() already finds it there; the reference points to the
  // heap object, not the vector slot.
  auto& window = *windows_.emplace_back(
      std::make_unique<MainWindow>(definition, MainWindow::Options{.application = gtk_application_.get(),
                                                                   .web_context = web_context_.get(),
                                                                   .controlled_by_automation = automation_}));
  if (hooks_.prepare_web_view) hooks_.prepare_web_view(window);
  window.open();
}

}  // namespace fabulanos
