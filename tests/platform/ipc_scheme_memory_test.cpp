#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "access/access_control_list.hpp"
#include "application_at_home.hpp"
#include "freed_heap.hpp"
#include "needs_under_ci.hpp"
#include "platform/bridge/command_registry.hpp"
#include "platform/bridge/ipc_scheme.hpp"
#include "platform/services/dialog_service.hpp"
#include "platform/services/event_service.hpp"
#include "platform/services/files_service.hpp"
#include "platform/services/kv_store_service.hpp"
#include "platform/services/link_service.hpp"
#include "platform/services/path_service.hpp"
#include "platform/services/window_service.hpp"
#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

using testing::FreedWorkerHeap;
using testing::resident_mb;

// A call of the page that moves 9 MiB across the bridge, and what the page reads of its answer.
struct LargeTransfer {
  const char* name;
  const char* page_call;
  const char* answer;
};

void PrintTo(const LargeTransfer& transfer, std::ostream* out) { *out << transfer.name; }

const LargeTransfer large_transfers[] = {
    // The bridge reads the whole body before it refuses the call.
    {"RequestToAnOperationWithNoGrant", R"(
      const response = await fetch("ipc://localhost/fileService.readText", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ path: "x".repeat(9 << 20) }),
      });
      return response.status + " " + (await response.text());
    )",
     "400 \"Command fileService.readText not allowed by ACL\""},
    // A small call whose answer is large: released once the web view has read it and let it go.
    {"AnswerOfAProgramCommand", R"(
      const response = await fetch("ipc://localhost/largeAnswer", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: "{}",
      });
      return response.status + " " + (await response.text()).length;
    )",
     "200 9437184"},
};

// Answers the program command "largeAnswer" with 9 MiB of text.
std::optional<BridgeAnswer> large_answer(const BridgeRequest& call) {
  if (call.name != "largeAnswer") return std::nullopt;
  return BridgeAnswer::text(std::string(std::size_t{9} << 20, 'x'));
}

// The bridge as the application wires it, over host services that grant the page nothing.
struct UngrantedBridge {
  explicit UngrantedBridge(const std::filesystem::path& data)
      : access({}, {}, {std::string(app_origin)}, FileScope({}, {}), UrlScope({})),
        window(events),
        links(access.url_scope()),
        dialogs(access.file_scope(), [] { return nullptr; }),
        paths(data),
        files(access.file_scope(), data),
        key_value_stores(data),
        registry(HostServices{files, paths, dialogs, key_value_stores, events, window, links}),
        ipc(access, registry, large_answer, std::string(app_origin)) {}

  AccessControlList access;
  EventService events;
  WindowService window;
  LinkService links;
  DialogService dialogs;
  PathService paths;
  FilesService files;
  KeyValueStoreService key_value_stores;
  CommandRegistry registry;
  IpcScheme ipc;
};

// Once the page has loaded: leaves a freed heap, makes the call, and then watches the process's memory until
// it has gone back or the time is up, and closes the window.
struct MemoryWatch {
  static constexpr auto patience = std::chrono::seconds(10);

  const char* page_call = nullptr;
  GtkWindow* window = nullptr;
  std::optional<FreedWorkerHeap> freed;
  double held_mb = 0;
  std::string answer;
  bool released = false;
  std::chrono::steady_clock::time_point deadline;

  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* watch = static_cast<MemoryWatch*>(self);
    if (event != WEBKIT_LOAD_FINISHED || watch->freed) return;
    watch->freed.emplace();
    watch->held_mb = resident_mb();
    webkit_web_view_call_async_javascript_function(view, watch->page_call, -1, nullptr, nullptr, nullptr, nullptr,
                                                   on_answer, watch);
  }

  static void on_answer(GObject* view, GAsyncResult* result, gpointer self) {
    auto* watch = static_cast<MemoryWatch*>(self);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value != nullptr) {
      char* text = jsc_value_to_string(value);
      watch->answer = text;
      g_free(text);
      g_object_unref(value);
    } else {
      watch->answer = error->message;
      g_error_free(error);
    }
    watch->deadline = std::chrono::steady_clock::now() + patience;
    g_timeout_add(20, on_tick, watch);
  }

  static gboolean on_tick(gpointer self) {
    auto* watch = static_cast<MemoryWatch*>(self);
    watch->released = resident_mb() < watch->held_mb - FreedWorkerHeap::releasable_mb;
    if (!watch->released && std::chrono::steady_clock::now() < watch->deadline) return G_SOURCE_CONTINUE;
    gtk_widget_destroy(GTK_WIDGET(watch->window));
    return G_SOURCE_REMOVE;
  }
};

// Needs a display (the test is registered under xvfb-run where there is one); skips without, outside CI.
class IpcSchemeMemory : public ::testing::TestWithParam<LargeTransfer> {};

TEST_P(IpcSchemeMemory, HandsBackTheMemoryOnceALargeTransferIsOver) {
  const testing::TemporaryFolder home;
  std::string missing;
  const std::unique_ptr<Application> application = testing::application_at_home(home.path, missing);
  FABULANOS_NEEDS(application, missing);
  UngrantedBridge bridge(home.path);
  MemoryWatch watch;
  watch.page_call = GetParam().page_call;
  application->set_hooks(ApplicationHooks{
      .prepare_web_context = [&](WebKitWebContext* context) { bridge.ipc.register_on(context); },
      .prepare_web_view =
          [&](MainWindow& window) {
            bridge.ipc.trust_view(window.web_view());
            watch.window = window.window();
            g_signal_connect(window.web_view(), "load-changed", G_CALLBACK(MemoryWatch::on_load_changed), &watch);
          },
      .ready = {},
  });
  application->run();

  EXPECT_EQ(watch.answer, GetParam().answer);
  EXPECT_TRUE(watch.released) << "held " << watch.held_mb << " MB, now " << resident_mb() << " MB";
}

INSTANTIATE_TEST_SUITE_P(LargeTransfers, IpcSchemeMemory, ::testing::ValuesIn(large_transfers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fabulanos
