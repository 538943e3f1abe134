#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/handle_invoke.hpp"
#include "lib/pending_file.hpp"
#include "platform/bridge/command_registry.hpp"
#include "platform/bridge/ipc_scheme.hpp"
#include "platform/services/dialog_service.hpp"
#include "platform/services/event_service.hpp"
#include "platform/services/files_service.hpp"
#include "platform/services/kv_store_service.hpp"
#include "platform/services/link_service.hpp"
#include "platform/services/path_service.hpp"
#include "platform/services/process_service.hpp"
#include "platform/services/single_instance_service.hpp"
#include "platform/services/updater_service.hpp"
#include "platform/services/window_service.hpp"

namespace fabulanos {

class AccessControlList;
class Application;
class MainWindow;
class PersistedGrantsService;

// The host services, the program's state and the command bridge, wired to the application.
//
// Construct it after the application is built and before its event loop runs: the services
// start here in their fixed order (the single-instance service, which a later launch never gets
// past, has started before the display was opened and is handed in; later launches reach the
// shell once the saved grants are restored). The constructor also sets the application's hooks:
// the ipc scheme goes onto the web context before any window exists, the bridge's and the link
// service's scripts and the main window's signals onto the main web view before its first load,
// and the setup step runs right after the windows are created, before any command of the page
// is answered. It must outlive the application's event loop.
//
// Threads: UI thread only (the single-instance service calls back from its own thread).
class DesktopShell {
 public:
  DesktopShell(Application& application, SingleInstanceService& single_instance);
  ~DesktopShell();
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;

  // After the event loop has ended: gives up the network requests still waiting, then replaces the
  // process when a restart was asked for.
  void after_event_loop();

 private:
  void prepare_web_view(MainWindow& window);
  void run_setup_step();
  void build_save_dialog_while_page_starts();
  void register_update_services();

  Application& application_;
  const std::vector<std::string> arguments_;
  const bool has_updater_entry_;
  std::unique_ptr<AccessControlList> access_;
  PendingFile pending_file_;
  ProgramState program_state_;
  EventService events_;
  WindowService window_;
  // Restores the saved grants and starts saving them before any later launch can grant one.
  std::unique_ptr<PersistedGrantsService> persisted_grants_;
  SingleInstanceService& single_instance_;
  LinkService links_;
  DialogService dialogs_;
  PathService paths_;
  FilesService files_;
  KeyValueStoreService key_value_stores_;
  // Taken at start: an update replaces the file, and a restart must start the new one.
  const std::optional<std::filesystem::path> executable_;
  std::optional<UpdaterService> updater_;
  std::optional<ProcessService> process_;
  CommandRegistry registry_;
  IpcScheme ipc_;
};

}  // namespace fabulanos
