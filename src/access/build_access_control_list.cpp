#include "access/build_access_control_list.hpp"

#include "access/persisted_grants.hpp"

namespace fabulanos {
namespace {

// The operations the front end calls. Every other operation a host service offers is refused.
constexpr std::string_view granted_operations[] = {
    "fileService.exists",
    "fileService.interruptedSaveCopy",
    "fileService.listFiles",
    "fileService.makeDirectory",
    "fileService.readBytes",
    "fileService.readEditBaseAhead",
    "fileService.readText",
    "fileService.remove",
    "fileService.writeBytes",
    "fileService.writeEdit",
    "fileService.writeText",
    "fileService.writeTextIfUnchanged",
    "pathService.appDataDirectory",
    "pathService.join",
    "dialogService.open",
    "dialogService.save",
    "dialogService.message",
    "keyValueStore.load",
    "keyValueStore.get",
    "keyValueStore.set",
    "keyValueStore.delete",
    "keyValueStore.save",
    "eventService.listen",
    "eventService.unlisten",
    "windowService.destroy",
    "linkService.openUrl",
    "processService.restart",
    "updaterService.check",
    "updaterService.downloadAndInstall",
};

// Where the web view keeps its own storage, below each of its two base directories (the local
// data directory and the cache directory): which of the two a kind of storage lands in differs
// between WebKit releases.
const std::vector<std::vector<std::string>> web_view_storage = {
    {"CacheStorage", "**"},   {"cookies"},           {"hsts-storage.sqlite"},
    {"serviceworkers", "**"}, {"WebKitCache", "**"}, {"databases", "**"},
    {"localstorage", "**"},   {"mediakeys", "**"},   {"storage", "**"},
};

// The grants file, and the temporary file it is written through.
const std::vector<std::string> persisted_grants_glob = {std::string(persisted_grants_file_name) + "*"};

FileScope compiled_file_scope(const ApplicationDirectories& directories) {
  std::vector<ScopePattern> allowed;
  for (const auto* directory :
       {&directories.config, &directories.data, &directories.local_data, &directories.cache, &directories.log}) {
    allowed.push_back({*directory, {}});
    allowed.push_back({*directory, {"**"}});
  }
  std::vector<ScopePattern> denied;
  for (const auto* base : {&directories.local_data, &directories.cache}) {
    for (const auto& glob : web_view_storage) denied.push_back({*base, glob});
  }
  denied.push_back({directories.data, persisted_grants_glob});
  return {std::move(allowed), std::move(denied)};
}

}  // namespace

std::unique_ptr<AccessControlList> build_access_control_list(const ApplicationDirectories& directories,
                                                             const std::vector<std::string>& local_origins) {
  AccessControlList::GrantTable granted;
  for (const auto operation : granted_operations) {
    granted[std::string(operation)] = {CommandGrant{{"main"}, {}, GrantOrigin::local}};
  }
  return std::make_unique<AccessControlList>(std::move(granted), std::set<std::string, std::less<>>{}, local_origins,
                                             compiled_file_scope(directories),
                                             UrlScope({"mailto:*", "tel:*", "http://*", "https://*"}));
}

}  // namespace fabulanos
