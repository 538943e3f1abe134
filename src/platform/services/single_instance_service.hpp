#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fabulanos {

// Where the running instance listens on the session bus, derived from the application's
// identifier: "dev.tovk.fabulanos" gives the bus name "dev.tovk.fabulanos.SingleInstance" and
// the object path "/dev/tovk/fabulanos/SingleInstance".
struct SingleInstanceAddress {
  std::string bus_name;
  std::string object_path;
};
SingleInstanceAddress single_instance_address(std::string_view identifier);

// singleInstanceService: one running instance per login. The first process claims the bus name
// and serves the interface org.SingleInstance.DBus; a later process calls its method
// ExecuteCallback with its argument list and working directory and ends with exit status 0,
// before it has any window or needs a display. Without a session bus every process runs on its
// own.
//
// Threads: construct and destroy on the UI thread. The later-launch handler runs on the
// service's own bus thread, once per later launch, and must hand any UI work to the UI thread
// itself.
class SingleInstanceService {
 public:
  using LaterLaunch = std::function<void(std::vector<std::string> arguments, std::string working_directory)>;

  // Does not return in a later launch: the process exits there. Construct it before anything
  // that needs the display. Later launches that arrive before deliver_later_launches() wait.
  SingleInstanceService(std::string_view identifier, const std::vector<std::string>& arguments);

  // Hands the waiting later launches, in their order, and every one after them to `later_launch`.
  // Call once, from the UI thread, when the handler's targets are ready.
  void deliver_later_launches(LaterLaunch later_launch);
  ~SingleInstanceService();
  SingleInstanceService(const SingleInstanceService&) = delete;
  SingleInstanceService& operator=(const SingleInstanceService&) = delete;

  // Leaves the bus and frees the name, so that a process started next can take it over (used
  // before a restart replaces this process). No handler runs once it has returned.
  void release();

 private:
  struct Bus;
  std::unique_ptr<Bus> bus_;
};

}  // namespace fabulanos
