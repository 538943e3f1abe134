/*
 * Lets one process own a name on the session bus, while later ones hand it their arguments and
 * working directory and exit. The constructor serves the object on a thread of its own, then
 * claims the name: the owner keeps the Bus, a later process forwards its launch and ends, and
 * without a bus or an answer the process runs on alone. Calls arrive in on_method_call() on the
 * bus thread, which replies and passes them to deliver(). Launches that come before
 * deliver_later_launches() has set a handler wait in a list and are handed over in order.
 */
#include "platform/services/single_instance_service.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <thread>
#include <utility>

#include "platform/webview/glib_ptr.hpp"
#include "platform/services/guarded_callback.hpp"

namespace fabulanos {
namespace {

constexpr const char* interface_name = "org.SingleInstance.DBus";
constexpr const char* method_name = "ExecuteCallback";
constexpr const char* introspection_xml =
    "<node><interface name='org.SingleInstance.DBus'><method name='ExecuteCallback'>"
    "<arg type='as' name='arguments' direction='in'/><arg type='s' name='workingDirectory' direction='in'/>"
    "</method></interface></node>";
constexpr int forward_timeout_ms = 10000;

enum class NameClaim { owner, taken, failed };

// D-Bus strings must be valid UTF-8, while arguments and paths may hold other bytes; those are
// replaced by U+FFFD.
std::string valid_utf8(const std::string& text) {
  const GCharPtr valid(g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size())));
  return valid.get();
}

std::string current_directory() {
  const GCharPtr directory(g_get_current_dir());
  return directory ? valid_utf8(directory.get()) : std::string();
}

NameClaim claim_name(GDBusConnection* connection, const std::string& bus_name) {
  // With this flag the bus answers at once that the name is taken. Without it this connection
  // would be queued and could become the owner later, when the first process leaves.
  constexpr guint32 do_not_queue = 4;
  constexpr guint32 primary_owner = 1;
  constexpr guint32 already_owner = 4;
  const GVariantPtr reply(
      g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "RequestName", g_variant_new("(su)", bus_name.c_str(), do_not_queue),
                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
  if (!reply) return NameClaim::failed;
  guint32 result = 0;
  g_variant_get(reply.get(), "(u)", &result);
  return result == primary_owner || result == already_owner ? NameClaim::owner : NameClaim::taken;
}

// Security check: only processes of this same user may hand documents to the running instance.
bool caller_is_this_user(GDBusConnection* connection, const char* sender) {
  if (sender == nullptr) return false;
  // The bus itself is asked for the user behind the connection, so the answer does not rest on
  // anything in the message. The call blocks the bus thread until the reply comes.
  const GVariantPtr reply(g_dbus_connection_call_sync(
      connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixUser",
      g_variant_new("(s)", sender), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
  // No answer, for instance because the caller has already left the bus, counts as a refusal.
  if (!reply) return false;
  guint32 uid = 0;
  g_variant_get(reply.get(), "(u)", &uid);
  return uid == getuid();
}

void forward_to_running_instance(GDBusConnection* connection, const SingleInstanceAddress& address,
                                 const std::vector<std::string>& arguments) {
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
  for (const auto& argument : arguments) g_variant_builder_add(&list, "s", valid_utf8(argument).c_str());
  const std::string directory = current_directory();
  // Waits for the running instance's reply, at most forward_timeout_ms, which is 10 seconds. The
  // "as" in the format uses up the builder, so it needs no clearing.
  const GVariantPtr reply(g_dbus_connection_call_sync(connection, address.bus_name.c_str(), address.object_path.c_str(),
                                                      interface_name, method_name,
                                                      g_variant_new("(ass)", &list, directory.c_str()), nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, forward_timeout_ms, nullptr, nullptr));
}

}  // namespace

// Object paths allow only letters, digits and underscores between slashes, so "org.example.my-app"
// gives the path "/org/example/my_app/SingleInstance", while the bus name keeps the identifier as
// it is.
SingleInstanceAddress single_instance_address(std::string_view identifier) {
  std::string path = "/";
  for (const char letter : identifier) {
    if (letter == '.') {
      path += '/';
    } else if (g_ascii_isalnum(letter) || letter == '_') {
      path += letter;
    } else {
      path += '_';
    }
  }
  return {std::string(identifier) + ".SingleInstance", path + "/SingleInstance"};
}

// What the bus thread works with. The thread and the registered object both hold its address, so
// it lives behind a pointer and must not move while they run.
struct SingleInstanceService::Bus {
  struct Launch {
    std::vector<std::string> arguments;
    std::string working_directory;
  };

  GObjectPtr<GDBusConnection> connection;
  // Both touched on the bus thread only.
  LaterLaunch later_launch;
  std::vector<Launch> waiting;
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  guint registration = 0;
  std::thread thread;

  static void on_method_call(GDBusConnection* connection, const char* sender, const char*, const char*,
                             const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer data) {
    auto* bus = static_cast<Bus*>(data);
    if (g_strcmp0(method, method_name) != 0 || !caller_is_this_user(connection, sender)) {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied", "refused");
      return;
    }
    const gchar** raw_arguments = nullptr;
    const gchar* working_directory = nullptr;
    // This format allocates only the array; its strings still belong to `parameters`. They are
    // copied before the reply, which gives up the invocation, and g_free then frees the array
    // alone.
    g_variant_get(parameters, "(^a&s&s)", &raw_arguments, &working_directory);
    std::vector<std::string> arguments;
    for (const gchar** argument = raw_arguments; argument != nullptr && *argument != nullptr; ++argument) {
      arguments.emplace_back(*argument);
    }
    std::string directory = working_directory != nullptr ? working_directory : "";
    g_free(raw_arguments);
    // Answer first: the later process waits for this reply before it exits.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    bus->deliver({std::move(arguments), std::move(directory)});
  }

  void deliver(Launch launch) {
    if (!later_launch) {
      waiting.push_back(std::move(launch));
      return;
    }
    // A later launch that cannot be handled has no further effect.
    guarded_callback([&] { later_launch(std::move(launch.arguments), std::move(launch.working_directory)); });
  }

  // Runs `work` on the bus thread, in order with the method calls.
  void run_on_bus_thread(std::function<void()> work) {
    // Made by hand because g_idle_add would use the default context instead of this one. The heap
    // copy of `work` is deleted by the destroy callback, whether the source ran or was dropped
    // with its context.
    GSource* source = g_idle_source_new();
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          guarded_callback(*static_cast<std::function<void()>*>(data));
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_source_attach(source, context);
    g_source_unref(source);
  }

  // Serves method calls on a thread of its own, so that a busy UI thread never keeps a later
  // launch waiting.
  void start_serving(const std::string& object_path) {
    std::promise<void> registered;
    auto ready = registered.get_future();
    thread = std::thread([this, object_path, &registered] {
      // GIO delivers an object's calls to the context that is the thread's default when the object
      // is registered, so this has to come before the registration.
      g_main_context_push_thread_default(context);
      GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection_xml, nullptr);
      static const GDBusInterfaceVTable vtable = {on_method_call, nullptr, nullptr, {}};
      registration = g_dbus_connection_register_object(connection.get(), object_path.c_str(), node->interfaces[0],
                                                       &vtable, this, nullptr, nullptr);
      g_dbus_node_info_unref(node);
      registered.set_value();
      g_main_loop_run(loop);
      if (registration != 0) g_dbus_connection_unregister_object(connection.get(), registration);
      g_main_context_pop_thread_default(context);
    });
    // Returns only after the registration was tried, which the constructor relies on before it
    // claims the name.
    ready.wait();
  }

  void stop_serving() {
    if (!thread.joinable()) return;
    // The quit runs as a source of the loop's own context. A direct quit that came before
    // g_main_loop_run had begun would be lost, and the join would wait forever.
    g_main_context_invoke(
        context,
        [](gpointer data) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(data));
          return G_SOURCE_REMOVE;
        },
        loop);
    thread.join();
  }

  ~Bus() {
    // The thread uses both the loop and the context, so it is joined before they are released.
    stop_serving();
    if (loop != nullptr) g_main_loop_unref(loop);
    if (context != nullptr) g_main_context_unref(context);
  }
};

SingleInstanceService::SingleInstanceService(std::string_view identifier, const std::vector<std::string>& arguments) {
  auto connection = GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!connection) return;  // no session bus: this process runs alone
  // A session bus that goes away must not take unsaved work with it.
  g_dbus_connection_set_exit_on_close(connection.get(), FALSE);
  const auto address = single_instance_address(identifier);
  auto bus = std::make_unique<Bus>();
  bus->connection = connection;
  bus->context = g_main_context_new();
  bus->loop = g_main_loop_new(bus->context, FALSE);
  // The object is served before the name is claimed, so no later launch can reach the name
  // while nothing answers it.
  bus->start_serving(address.object_path);
  switch (claim_name(connection.get(), address.bus_name)) {
    case NameClaim::owner:
      bus_ = std::move(bus);
      return;
    case NameClaim::failed:
      // The local Bus is destroyed on return, which ends its thread; bus_ stays empty, and the
      // other methods then do nothing.
      return;
    case NameClaim::taken:
      bus.reset();
      forward_to_running_instance(connection.get(), address, arguments);
      g_dbus_connection_flush_sync(connection.get(), nullptr, nullptr);
      // Without static destructors: the window system's and the bus's threads may still run.
      std::_Exit(0);
  }
}

SingleInstanceService::~SingleInstanceService() { release(); }

void SingleInstanceService::deliver_later_launches(LaterLaunch later_launch) {
  if (!bus_) return;
  // The handler is set on the bus thread because deliver() reads it there without a lock. The raw
  // pointer holds because ~Bus joins that thread before the members go.
  bus_->run_on_bus_thread([bus = bus_.get(), later_launch = std::move(later_launch)]() mutable {
    bus->later_launch = std::move(later_launch);
    // Moved out first because deliver() puts launches back into `waiting` when the handler is
    // empty, which must not happen to the list being walked.
    auto waiting = std::exchange(bus->waiting, {});
    for (auto& launch : waiting) bus->deliver(std::move(launch));
  });
}

void SingleInstanceService::release() {
  if (!bus_) return;
  // This reference keeps the connection open while the Bus unregisters its object. Closing it
  // afterwards makes the bus drop the name, so a later launch can own it. A second call finds bus_
  // empty and returns.
  auto connection = bus_->connection;
  bus_.reset();
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
}

}  // namespace fabulanos
