#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/bridge/body_parts.hpp"
#include "platform/bridge/bridge_messages.hpp"
#include "platform/bridge/command_registry.hpp"
#include "platform/bridge/worker_pool.hpp"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace fabulanos {

class AccessControlList;

// The command bridge: the page's only way to the host. The page POSTs to
// "ipc://localhost/<name>" with one JSON argument object (or, for a file write, the raw bytes
// with the target in the "Fabulanos-Path" header, percent-encoded); the answer is JSON, text or
// raw bytes with status 200, or status 400 with the rejection text as a JSON string. A long body may
// come in parts (see BodyPart): each part but the last is answered with null, the last with the call's answer.
//
// Requests from any web view but the trusted one, or from a page outside the application's own
// origin, are refused. Program commands go to `program_commands`, unchecked; every host-service
// operation is checked against the access-control list first and then run as the registry says.
//
// Threads: UI thread only; worker completions come back on the main context. Every request is
// finished at most once: answers that arrive after the trusted view has gone, and those still
// outstanding when the scheme is destroyed, are dropped.
class IpcScheme {
 public:
  // Answers a program command, or nothing when the name is not one of them. Called on a worker
  // thread of the long-running pool, one call per request; several may run at once.
  using ProgramCommands = std::function<std::optional<BridgeAnswer>(BridgeRequest&)>;

  IpcScheme(const AccessControlList& access, const CommandRegistry& registry, ProgramCommands program_commands,
            std::string app_origin);
  ~IpcScheme();
  IpcScheme(const IpcScheme&) = delete;
  IpcScheme& operator=(const IpcScheme&) = delete;

  void register_on(WebKitWebContext* context);
  // The main window's web view. Only its page may call the host.
  void trust_view(WebKitWebView* view);

  // The global object that tells the page it runs inside the host and receives host events.
  static void install_host_bridge_script(WebKitUserContentManager* content);

 private:
  struct InFlight;
  static void on_request(WebKitURISchemeRequest* request, void* self);
  void handle(WebKitURISchemeRequest* request);
  // The request's body as read: a whole one, or one part of a body that the page sends in parts.
  void received(const std::shared_ptr<InFlight>& flight, const std::optional<BodyPart>& part, std::string body);
  void dispatch(const std::shared_ptr<InFlight>& flight);
  WorkerPool& pool_for(Execution execution);

  const AccessControlList& access_;
  const CommandRegistry& registry_;
  ProgramCommands program_commands_;
  std::string app_origin_;
  WebKitWebView* trusted_view_ = nullptr;
  WorkerPool workers_;
  WorkerPool serial_worker_;
  // Program commands and the updater: builds and network calls never take the file workers.
  WorkerPool long_running_workers_;
  // Used on body_part_assembler_'s one thread only, which goes first when the scheme is destroyed.
  BodyParts body_parts_;
  WorkerPool body_part_assembler_;
};

}  // namespace fabulanos
