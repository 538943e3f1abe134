#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fabulanos {

// processService: restarting the application. restart() only asks: it ends the event loop, and
// the start-up code then calls restart_if_requested() once everything is shut down, which
// replaces the process with a new run of the executable at `executable` with the same arguments.
// That is the path the program was started from, not /proc/self/exe: after a self-update the
// latter still names the old, replaced program.
//
// Threads: restart() on the UI thread.
class ProcessService {
 public:
  ProcessService(std::filesystem::path executable, std::function<void()> end_event_loop)
      : executable_(std::move(executable)), end_event_loop_(std::move(end_event_loop)) {}

  // Throws ServiceError, leaving the event loop running, when the executable is not a file that
  // can be run (a failed update, say).
  void restart();
  bool restart_requested() const { return restart_requested_; }

  // Returns only when no restart was asked for, or the new process could not be started.
  void restart_if_requested(const std::vector<std::string>& arguments) const;

 private:
  std::filesystem::path executable_;
  std::function<void()> end_event_loop_;
  bool restart_requested_ = false;
};

}  // namespace fabulanos
