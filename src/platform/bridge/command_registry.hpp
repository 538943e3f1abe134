#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/bridge/bridge_messages.hpp"

namespace fabulanos {

class DialogService;
class EventService;
class FilesService;
class KeyValueStoreService;
class LinkService;
class PathService;
class ProcessService;
class UpdaterService;
class WindowService;

// Where an operation runs. Quick ones are answered on the UI thread at once; blocking I/O runs on
// the worker pool (the key-value store on its one-thread lane, so each store sees its calls in
// the order they came); work that may take long (network calls, like the program's book
// builders) runs on a pool of its own, so that file calls always find a worker; operations that
// wait for the user or the desktop start on the UI thread and answer when done.
enum class Execution { ui_thread, worker, serial_worker, long_running, deferred };

// Answers one call; UI thread only, exactly once.
using Responder = std::function<void(BridgeAnswer)>;

struct CommandEntry {
  Execution execution;
  // Every kind but deferred; may take the request's body. May throw: the bridge turns the exception into the
  // rejection.
  std::function<BridgeAnswer(BridgeRequest&)> run;
  // Deferred only; may throw before it has answered.
  std::function<void(const BridgeRequest&, Responder)> start;
};

struct HostServices {
  FilesService& files;
  PathService& paths;
  DialogService& dialogs;
  KeyValueStoreService& key_value_stores;
  EventService& events;
  WindowService& window;
  LinkService& links;
};

// The host-service operations the page can call, by their service-qualified names. This is the
// only list of those names in the host.
class CommandRegistry {
 public:
  explicit CommandRegistry(HostServices services);

  // Only when the configuration has the updater entry.
  void add_updater_service(UpdaterService& updater);
  void add_process_service(ProcessService& process);

  // Nothing for a name that is not registered.
  const CommandEntry* find(std::string_view operation) const;

 private:
  std::map<std::string, CommandEntry, std::less<>> entries_;
};

}  // namespace fabulanos
