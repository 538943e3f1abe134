// A later launch started without any display, while an instance runs: it must hand its
// document over and end with status 0 before it ever needs the display.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/application_configuration.hpp"
#include "needs_under_ci.hpp"
#include "platform/webview/glib_ptr.hpp"
#include "platform/services/single_instance_service.hpp"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace fabulanos {
namespace {

// This process's environment without a display, so that the launch cannot open one.
std::vector<std::string> environment_without_display() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view text(*variable);
    // The equals sign limits the match to these two names. The rest is kept, above all the bus
    // address that g_test_dbus_up sets, through which the child finds the running instance.
    if (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=")) continue;
    variables.emplace_back(text);
  }
  return variables;
}

// Starts `arguments` and waits up to `limit` for it to end; kills it past that.
std::optional<int> run_with_time_limit(const std::vector<std::string>& arguments, std::chrono::seconds limit) {
  std::vector<char*> argv;
  argv.reserve(arguments.size());
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // envp points into these strings, so they must stay alive and unchanged until the child has been
  // started.
  auto variables = environment_without_display();
  std::vector<char*> envp;
  envp.reserve(variables.size());
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn does not search PATH, so the first argument has to be a path to the program.
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // With WNOHANG, zero means the child is still running; both its process id and an error end the
  // loop.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // The killed child still has to be waited for, or it would remain as a zombie.
      waitpid(child, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // This is the raw wait status, to be read with WIFEXITED and WEXITSTATUS, not the exit code
  // itself.
  return status;
}

TEST(LaterLaunch, HandsItsDocumentOverWithoutADisplayAndEndsWithStatusZero) {
  const GCharPtr daemon(g_find_program_in_path("dbus-daemon"));
  FABULANOS_NEEDS(daemon.get(), "dbus-daemon, which gives the test a session bus of its own,");
  GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
  // The bus must be up before the service is created and before the environment is copied for the
  // child.
  g_test_dbus_up(bus);
  {
    // The inner block ends the service before the bus is taken down.
    SingleInstanceService running(application_configuration().identifier, {"fabulanos"});
    std::promise<std::vector<std::string>> forwarded;
    std::once_flag once;
    running.deliver_later_launches([&](std::vector<std::string> arguments, const std::string&) {
      // A promise accepts one value and throws on a second, so a further delivery has to be
      // ignored.
      std::call_once(once, [&] { forwarded.set_value(std::move(arguments)); });
    });

    const std::vector<std::string> launch = {FABULANOS_BINARY, "mundo.fabulano"};
    const auto status = run_with_time_limit(launch, std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "the later launch did not end";
    EXPECT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    auto received = forwarded.get_future();
    // The child's end does not prove that its message has been delivered yet, hence the extra
    // wait. This thread runs no main loop meanwhile, so the handler has to be called from another
    // one.
    ASSERT_EQ(received.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "nothing was handed over";
    EXPECT_EQ(received.get(), launch);
  }
  g_test_dbus_down(bus);
  g_object_unref(bus);
}

}  // namespace
}  // namespace fabulanos
