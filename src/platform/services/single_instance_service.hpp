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
// before it has any window. Without a session bus every process runs on its own.
//
// Threads: construct and destroy on the UI thread. `later_launch` runs on the service's own bus
// thread, once per later launch, and must hand any UI work to the UI thread itself.
class SingleInstanceService {
 public:
  using LaterLaunch = std::function<void(std::vector<std::string> arguments, std::string working_directory)>;

  // Does not return in a later launch: the process exits there.
  SingleInstanceService(std::string_view identifier, const std::vector<std::string>& arguments,
                        LaterLaunch later_launch);
  ~SingleInstanceService();
  SingleInstanceService(const SingleInstanceService&) = delete;
  SingleInstanceService& operator=(const SingleInstanceService&) = delete;

  // Leaves the bus and frees the name, so that a process started next can take it over (used
  // before a restart replaces this process).
  void release();

 private:
  struct Bus;
  std::unique_ptr<Bus> bus_;
};

}  // namespace fabulanos
