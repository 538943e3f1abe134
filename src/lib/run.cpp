#include "lib/run.hpp"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "config/build_settings.hpp"
#include "lib/desktop_shell.hpp"
#include "platform/bridge/free_memory_release.hpp"
#include "platform/webview/application.hpp"
#include "platform/webview/application_context.hpp"
#include "platform/webview/painting_without_gpu.hpp"
#include "platform/webview/process_arguments.hpp"
#include "platform/webview/start_up_failure.hpp"
#include "platform/services/single_instance_service.hpp"

namespace fabulanos {
namespace {

constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;
constexpr const char* context_thread_name = "context-builder";  // at most 15 characters on Linux

struct ContextJob {
  std::optional<ApplicationContext> context;
  std::string failure;
};

void* build_context_job(void* job_pointer) {
  pthread_setname_np(pthread_self(), context_thread_name);
  auto* job = static_cast<ContextJob*>(job_pointer);
  try {
    job->context = build_context();
  } catch (const std::exception& error) {
    job->failure = error.what();
  } catch (...) {
    job->failure = "unknown error";
  }
  return nullptr;
}

// Builds the context on a thread of its own with an 8 MiB stack; this thread only waits for it.
ApplicationContext build_context_on_own_thread() {
  ContextJob job;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, context_thread_stack_size);
  pthread_t thread;
  const int created = pthread_create(&thread, &attributes, build_context_job, &job);
  pthread_attr_destroy(&attributes);
  if (created != 0) fail_start_up(std::string("unable to create thread with 8MiB stack: ") + std::strerror(created));
  pthread_join(thread, nullptr);

  if (!job.context) {
    fail_start_up("the generated application context panicked during its creation: " + job.failure);
  }
  return std::move(*job.context);
}

bool automation_requested() {
  if constexpr (!build_settings::automation) return false;
  const std::vector<std::string> arguments = process_arguments();
  return std::find(arguments.begin() + std::min<std::size_t>(1, arguments.size()), arguments.end(), "--automation") !=
         arguments.end();
}

}  // namespace

void run() {
  // Before any thread starts: the web process takes the environment when it is spawned.
  paint_on_cpu_without_gpu();
  share_few_heap_arenas();
  ApplicationBuilder builder;
  builder.allow_automation(automation_requested());

  ApplicationContext context = build_context_on_own_thread();

  std::unique_ptr<SingleInstanceService> single_instance;
  std::unique_ptr<Application> application;
  std::unique_ptr<DesktopShell> shell;
  try {
    // A later launch forwards its arguments and exits inside, before it needs a display.
    single_instance = std::make_unique<SingleInstanceService>(context.configuration.identifier, process_arguments());
    application = builder.build(std::move(context));
    // The other host services start here.
    shell = std::make_unique<DesktopShell>(*application, *single_instance);
  } catch (const std::exception& error) {
    fail_start_up(std::string("running the application failed: ") + error.what());
  }
  application->run();
  shell->after_event_loop();
}

}  // namespace fabulanos
