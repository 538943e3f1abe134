#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "access/command_grant.hpp"
#include "access/file_scope.hpp"
#include "access/url_scope.hpp"

namespace fabulanos {

// The page that made a host call, as the host knows it (never as the page claims it).
struct CallingPage {
  std::string window_label;   // "main"
  std::string webview_label;  // the web view's label; "main" for the one web view
  std::string origin;         // the page's URL or origin, e.g. "app://localhost/index.html"
};

// Decides which host-service operations a page may call, and holds the global scopes of the
// services that take paths and URLs.
//
// Threads: check_call() and the scope checks may run on the UI thread and on worker threads at the
// same time. The grant table never changes; the file scope's run-time grants have their own lock.
class AccessControlList {
 public:
  using GrantTable = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

  // `local_origins`: the origins that count as the application's own, such as "app://localhost"
  // (and the development server's origin in a development run only). Compared by scheme and
  // authority, case-insensitively.
  AccessControlList(GrantTable granted, std::set<std::string, std::less<>> denied,
                    const std::vector<std::string>& local_origins, FileScope file_scope, UrlScope url_scope);

  // `operation` is service-qualified: "fileService.readText". The program's own five commands
  // pass unchecked. Throws AccessError "Command <operation> not allowed by ACL".
  void check_call(std::string_view operation, const CallingPage& page) const;

  // fileService checks every path here; dialogs and the handed-over document grant here.
  FileScope& file_scope() { return file_scope_; }
  const FileScope& file_scope() const { return file_scope_; }

  // linkService.openUrl checks every URL here.
  const UrlScope& url_scope() const { return url_scope_; }

 private:
  bool is_local(std::string_view origin) const;

  GrantTable granted_;
  std::set<std::string, std::less<>> denied_;
  std::vector<std::string> local_origins_;
  FileScope file_scope_;
  UrlScope url_scope_;
};

}  // namespace fabulanos
