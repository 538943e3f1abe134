#include "platform/services/process_service.hpp"

#include <unistd.h>

namespace fabulanos {

void ProcessService::restart() {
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
