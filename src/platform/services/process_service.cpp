#include "platform/services/process_service.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/services/service_error.hpp"

namespace fabulanos {

void ProcessService::restart() {
  // Once the event loop has ended nobody is left to hear that the new run cannot start, and the
  // program would just end: find out while the page can still say so.
  struct stat program {};
  if (stat(executable_.c_str(), &program) != 0 || !S_ISREG(program.st_mode) || access(executable_.c_str(), X_OK) != 0) {
    throw ServiceError("the program cannot be started again: " + executable_.string() + " is not an executable file");
  }
  restart_requested_ = true;
  end_event_loop_();
}

void ProcessService::restart_if_requested(const std::vector<std::string>& arguments) const {
  if (!restart_requested_ || arguments.empty()) return;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(executable_.c_str(), argv.data());
}

}  // namespace fabulanos
