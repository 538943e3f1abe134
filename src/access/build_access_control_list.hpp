#pragma once

#include <memory>
#include <string>
#include <vector>

#include "access/access_control_list.hpp"
#include "config/application_directories.hpp"

namespace fabulanos {

// The compiled-in list: the operations the front end calls, each granted to window "main" for the
// local origin only; no denied operations; the file scope over the five directories with the web
// view's storage and the persisted grants denied; the URL scope of mailto, tel, http and https.
// Built once at start-up (any thread); the directories come from the application directories.
std::unique_ptr<AccessControlList> build_access_control_list(const ApplicationDirectories& directories,
                                                             const std::vector<std::string>& local_origins);

}  // namespace fabulanos
