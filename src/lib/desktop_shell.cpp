/*
 * Wires the desktop program together. The constructor builds the services, joins them in the
 * registry behind the IPC layer and leaves hooks with the application. The hooks then register the
 * scheme, connect the main window's page and, once the application is ready, run the setup. Later
 * launches are delivered from another thread and get a way back to the window's thread. After the
 * event loop, after_event_loop stops network requests and carries out a requested restart.
 */
#include "lib/desktop_shell.hpp"

#include <glib.h>

#include "access/access_control_list.hpp"
#include "access/build_access_control_list.hpp"
#include "access/persisted_grants.hpp"
#include "config/build_settings.hpp"
#include "lib/can_self_update.hpp"
#include "lib/on_second_instance.hpp"
#include "lib/setup_app.hpp"
#include "platform/webview/app_scheme_handler.hpp"
#include "platform/webview/application.hpp"
#include "platform/webview/process_arguments.hpp"
#include "platform/webview/start_up_failure.hpp"
#include "platform/services/guarded_callback.hpp"

namespace fabulanos {
namespace {

constexpr const char* open_universe_file_event = "open-universe-file";

// The work is moved to the heap because it may run after this call has returned; GLib calls the
// last function to delete it once the source is gone. A null context means the default main
// context, and a caller that already owns it runs the work at once.
void run_on_ui_thread(std::function<void()> work) {
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        guarded_callback(*static_cast<std::function<void()>*>(data));
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// A file name on Linux need not be UTF-8. With the replace handler bad bytes become U+FFFD, where
// the default handler would throw.
std::string json_string(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Members are built from others: files_ needs access_ and paths_, registry_ the services, and ipc_
// the registry. C++ initialises them in the order the class declares them, whatever the order
// here, so the declaration must keep each one ahead of its users.
DesktopShell::DesktopShell(Application& application, SingleInstanceService& single_instance)
    : application_(application),
      arguments_(process_arguments()),
      has_updater_entry_(application.context().configuration.plugins.contains("updater")),
      access_(build_access_control_list(application.directories(), {std::string(app_origin)})),
      program_state_{pending_file_, has_updater_entry_},
      window_(events_),
      persisted_grants_(
          std::make_unique<PersistedGrantsService>(access_->file_scope(), application.directories().data)),
      single_instance_(single_instance),
      links_(access_->url_scope()),
      dialogs_(access_->file_scope(), [this] { return window_.window(); }),
      paths_(application.directories().data),
      files_(access_->file_scope(), paths_.app_data_directory()),
      key_value_stores_(application.directories().data,
                        [this](const std::filesystem::path& file) { return access_->file_scope().check(file); }),
      executable_(running_executable_path()),
      registry_(HostServices{files_, paths_, dialogs_, key_value_stores_, events_, window_, links_}),
      ipc_(
          *access_, registry_, [this](BridgeRequest& call) { return handle_invoke(call, program_state_); },
          std::string(app_origin)) {
  single_instance_.deliver_later_launches(
      [this](const std::vector<std::string>& arguments, const std::string& working_directory) {
        on_second_instance(LaterLaunchTargets{access_->file_scope(), run_on_ui_thread,
                                              [this](const std::string& path) {
                                                events_.emit(open_universe_file_event, json_string(path));
                                              },
                                              [this] { window_.focus(); }},
                           arguments, working_directory);
      });
  // The hooks capture `this`, so the shell must live as long as the application may call them.
  application.set_hooks(ApplicationHooks{
      .prepare_web_context = [this](WebKitWebContext* context) { ipc_.register_on(context); },
      .prepare_web_view = [this](MainWindow& window) { prepare_web_view(window); },
      .ready =
          [this] {
            run_setup_step();
            build_save_dialog_while_page_starts();
          },
  });
}

// The bus thread must not reach into a shell that is going away.
DesktopShell::~DesktopShell() { single_instance_.release(); }

// For a window with another label this returns before its view is trusted and before the bridge
// script is installed.
void DesktopShell::prepare_web_view(MainWindow& window) {
  // Only the main window's page may reach the host.
  if (window.label() != application_.context().configuration.window.label) return;
  WebKitWebView* view = window.web_view();
  ipc_.trust_view(view);
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  IpcScheme::install_host_bridge_script(content);
  LinkService::install_link_click_script(content);
  events_.attach(view);
  window_.attach(window.window());
}

void DesktopShell::run_setup_step() {
  // An exception from the setup ends here and is reported as a failed start with its text.
  try {
    setup_app(arguments_,
              SetupTargets{has_updater_entry_, [this] { register_update_services(); }, access_->file_scope(),
                           pending_file_, [this](const std::string& path) { files_.read_text_ahead(path); }});
  } catch (const std::exception& error) {
    fail_start_up(std::string("Failed to setup app: error encountered during setup hook: ") + error.what());
  }
}

// While the web view starts its processes the window's thread has nothing to do: the save dialog is built then,
// instead of at the first export, where building it held the window's frames for over a tenth of a second.
void DesktopShell::build_save_dialog_while_page_starts() {
  // With low priority, waiting events of higher priority go first. Returning G_SOURCE_REMOVE makes
  // it run once.
  g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer self) -> gboolean {
        static_cast<DesktopShell*>(self)->dialogs_.build_save_ahead();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

// Needs the "updater" entry in the configuration, as at() throws without it. Until this has run,
// updater_ and process_ are empty, which after_event_loop allows for.
void DesktopShell::register_update_services() {
  const auto& context = application_.context();
  // Falls back to the link itself when its target could not be read at start.
  const std::filesystem::path executable = executable_.value_or("/proc/self/exe");
  // The limit is set in MiB and passed in bytes: 3 would become 3145728.
  updater_.emplace(context.configuration.plugins.at("updater"), context.package.version.text(), executable,
                   UpdaterLimits{.package_bytes = build_settings::update_package_limit_mib * 1024 * 1024});
  registry_.add_updater_service(*updater_);
  process_.emplace(executable, [this] { window_.destroy(); });
  registry_.add_process_service(*process_);
}

void DesktopShell::after_event_loop() {
  // The window is gone: nothing may keep the process waiting on the network.
  if (updater_) updater_->cancel_network_requests();
  // Without a requested restart the bus name is left for the destructor to release.
  if (!process_ || !process_->restart_requested()) return;
  // The next process must be able to take the bus name over.
  single_instance_.release();
  // Runs last, with the arguments this process was started with. As the destructor may release the
  // name once more, release() has to bear a second call.
  process_->restart_if_requested(arguments_);
}

}  // namespace fabulanos
