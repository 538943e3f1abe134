/*
 * Maps the operation names the page calls to the handlers that serve them. A handler reads its
 * arguments from the request, calls one host service and turns the result into a BridgeAnswer; an
 * operation that returns nothing answers JSON null. Most entries are made once in the constructor,
 * while those for restarting and updating exist only after their service has been added. The
 * registry runs nothing itself: a caller looks an entry up with `find` and gets the handler
 * together with the Execution value that says how it is to be run.
 */
#include "platform/bridge/command_registry.hpp"

#include <utility>

#include "platform/bridge/service_arguments.hpp"
#include "platform/services/dialog_service.hpp"
#include "platform/services/event_service.hpp"
#include "platform/services/files_service.hpp"
#include "platform/services/kv_store_service.hpp"
#include "platform/services/link_service.hpp"
#include "platform/services/path_service.hpp"
#include "platform/services/process_service.hpp"
#include "platform/services/updater_service.hpp"
#include "platform/services/window_service.hpp"

namespace fabulanos {
namespace {

using Run = std::function<BridgeAnswer(BridgeRequest&)>;
using Start = std::function<void(const BridgeRequest&, Responder)>;

// For a handler whose return value is the answer. The start function stays empty, so a caller must
// choose between the two functions by the Execution value.
CommandEntry on(Execution execution, Run run) { return {execution, std::move(run), {}}; }
// For a handler that returns before its answer is known and gives it later through the Responder.
// Here it is the run function that stays empty.
CommandEntry deferred(Start start) { return {Execution::deferred, {}, std::move(start)}; }

using Json = nlohmann::ordered_json;

// Texts that are not valid UTF-8 (a file name, say) are answered with U+FFFD in their place.
BridgeAnswer json_answer(const Json& value) {
  // The -1 keeps the text on one line and `false` leaves characters beyond ASCII as UTF-8 instead
  // of escaping them. With the library's default error handler, a malformed text would throw here.
  return BridgeAnswer::json(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// No path, as when a dialog gives back no choice, becomes JSON null; a path becomes a quoted JSON
// string.
BridgeAnswer path_answer(const std::optional<std::string>& path) {
  return path ? json_answer(*path) : BridgeAnswer::null();
}

// A file write carries its contents as the raw body and its target in a header.
std::string write_target(const BridgeRequest& request) {
  // The dereference that follows relies on `fail` not returning. The same holds for the other
  // argument checks here, which go straight on to use what they have checked.
  if (!request.target_path) ServiceArguments(request).fail("path", "missing target path header");
  return *request.target_path;
}

// Turns the page's dialog arguments into options. Title, default path and filters may all be left
// out; without `filters` the list stays empty.
FileDialogOptions file_dialog_options(const ServiceArguments& arguments) {
  FileDialogOptions options{arguments.optional_text("title"), {}, arguments.optional_text("defaultPath")};
  if (const auto* filters = arguments.find("filters")) {
    if (!filters->is_array()) arguments.fail("filters", "expected a list of filters");
    for (const auto& filter : *filters) {
      // The order matters: `value` throws the library's own type error on anything but an object.
      // Its null default makes a missing key fail in the same way as one of the wrong type, so the
      // plain lookups below can count on both keys being there.
      if (!filter.is_object() || !filter.value("name", Json()).is_string() ||
          !filter.value("extensions", Json()).is_array()) {
        arguments.fail("filters", "expected filters of a name and a list of extensions");
      }
      FileFilter entry{filter["name"].get<std::string>(), {}};
      for (const auto& extension : filter["extensions"]) {
        // One extension that is not a string refuses the whole call; the filters read so far are
        // not used.
        if (!extension.is_string()) arguments.fail("filters", "expected extensions as strings");
        entry.extensions.push_back(extension.get<std::string>());
      }
      options.filters.push_back(std::move(entry));
    }
  }
  return options;
}

// A missing kind counts as `info`, but an unknown one is refused rather than shown as something
// else.
MessageKind message_kind(const ServiceArguments& arguments) {
  const auto kind = arguments.optional_text("kind").value_or("info");
  if (kind == "warning") return MessageKind::warning;
  if (kind == "error") return MessageKind::error;
  if (kind != "info") arguments.fail("kind", "expected one of `info`, `warning`, `error`");
  return MessageKind::info;
}

// Reads a list in its given order, duplicates included. An empty list is accepted and gives an
// empty vector; a single item that is not a string refuses the whole list.
std::vector<std::string> text_list(const ServiceArguments& arguments, std::string_view key) {
  const auto& list = arguments.value(key);
  if (!list.is_array()) arguments.fail(key, "expected a list of strings");
  std::vector<std::string> texts;
  for (const auto& item : list) {
    if (!item.is_string()) arguments.fail(key, "expected a list of strings");
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

// The keys come out in the order they are added, since Json is the ordered kind.
Json offered_update_json(const OfferedUpdate& update) {
  Json answer = {{"id", update.id}, {"version", update.version}, {"currentVersion", update.current_version}};
  // An absent date or body leaves its key out altogether, so the page sees a missing field and not
  // a null.
  if (update.date) answer["date"] = *update.date;
  if (update.body) answer["body"] = *update.body;
  return answer;
}

}  // namespace

// The handlers capture the services by reference, so the services must outlive the registry and
// any copy of its handlers.
CommandRegistry::CommandRegistry(HostServices services) {
  auto& files = services.files;
  auto& paths = services.paths;
  auto& dialogs = services.dialogs;
  auto& stores = services.key_value_stores;
  auto& events = services.events;
  auto& window = services.window;
  auto& links = services.links;

  // The Execution value beside each name is only a label: a handler does not change threads
  // itself, so it must be marked for a thread on which its service may be used.
  entries_ = {
      {"fileService.readText", on(Execution::worker,
                                  [&files](const BridgeRequest& request) {
                                    const auto path = ServiceArguments(request).text("path");
                                    // With a keep id the answer shares the string that the files
                                    // service hands back, which spares a copy of the whole text.
                                    // Without one the answer owns its text.
                                    if (request.keep_as)
                                      return BridgeAnswer::shared_text(files.read_text_keeping(path, *request.keep_as));
                                    return BridgeAnswer::text(files.read_text(path));
                                  })},
      {"fileService.readBytes", on(Execution::worker,
                                   [&files](const BridgeRequest& request) {
                                     // Answers with raw bytes whatever `accepts_raw_bytes` says;
                                     // this handler does not look at it.
                                     return BridgeAnswer::bytes(
                                         files.read_bytes(ServiceArguments(request).text("path")));
                                   })},
      {"fileService.writeText", on(Execution::worker,
                                   [&files](BridgeRequest& request) {
                                     // The request is taken as non-const so that the keeping write
                                     // can take over the body instead of copying it. After that
                                     // the request's body must not be read again. The plain write
                                     // leaves the body in place.
                                     if (request.keep_as) {
                                       files.write_keeping(write_target(request), std::move(request.body),
                                                           *request.keep_as);
                                     } else {
                                       files.write(write_target(request), request.body);
                                     }
                                     return BridgeAnswer::null();
                                   })},
      {"fileService.writeTextIfUnchanged", on(Execution::worker,
                                              [&files](BridgeRequest& request) {
                                                // Here the keep id is required, unlike in
                                                // `writeText`, and is checked before anything is
                                                // written.
                                                if (!request.keep_as)
                                                  ServiceArguments(request).fail("keepAs", "missing keep header");
                                                // A request without `seen_as` is not refused here:
                                                // it goes on with an empty text, and the files
                                                // service decides what that means.
                                                files.write_keeping_if_unchanged(
                                                    write_target(request), std::move(request.body), *request.keep_as,
                                                    request.seen_as.value_or(""));
                                                return BridgeAnswer::null();
                                              })},
      {"fileService.writeEdit", on(Execution::worker,
                                   [&files](BridgeRequest& request) {
                                     // An edit also needs a keep id. Its body is handed over as it
                                     // came, without being parsed here.
                                     if (!request.keep_as)
                                       ServiceArguments(request).fail("keepAs", "missing keep header");
                                     files.write_edit(write_target(request), std::move(request.body), *request.keep_as);
                                     return BridgeAnswer::null();
                                   })},
      {"fileService.readEditBaseAhead", on(Execution::worker,
                                           [&files](const BridgeRequest& request) {
                                             // Called for its effect in the files service alone;
                                             // nothing that is read goes back to the page.
                                             files.read_edit_base_ahead(ServiceArguments(request).text("path"));
                                             return BridgeAnswer::null();
                                           })},
      {"fileService.writeBytes", on(Execution::worker,
                                    [&files](const BridgeRequest& request) {
                                      // Ignores a keep id if one is sent, so the request can stay
                                      // const and its body is not moved.
                                      files.write(write_target(request), request.body);
                                      return BridgeAnswer::null();
                                    })},
      {"fileService.exists", on(Execution::ui_thread,
                                [&files](const BridgeRequest& request) {
                                  // Answers a plain JSON true or false.
                                  return json_answer(files.exists(ServiceArguments(request).text("path")));
                                })},
      {"fileService.interruptedSaveCopy", on(Execution::ui_thread,
                                             [&files](const BridgeRequest& request) {
                                               // Null tells the page that there is no such copy.
                                               return path_answer(
                                                   files.interrupted_save_copy(ServiceArguments(request).text("path")));
                                             })},
      {"fileService.listFiles", on(Execution::worker,
                                   [&files](const BridgeRequest& request) {
                                     return json_answer(files.list_files(ServiceArguments(request).text("path")));
                                   })},
      {"fileService.remove", on(Execution::worker,
                                [&files](const BridgeRequest& request) {
                                  files.remove(ServiceArguments(request).text("path"));
                                  return BridgeAnswer::null();
                                })},
      {"fileService.makeDirectory", on(Execution::worker,
                                       [&files](const BridgeRequest& request) {
                                         const ServiceArguments arguments(request);
                                         // Leaving out `recursive` means false, so parent
                                         // directories are asked for only when the page says so.
                                         files.make_directory(arguments.text("path"),
                                                              arguments.flag("recursive", false));
                                         return BridgeAnswer::null();
                                       })},
      {"pathService.appDataDirectory",
       on(Execution::ui_thread,
          [&paths](const BridgeRequest&) { return json_answer(paths.app_data_directory().string()); })},
      {"pathService.join", on(Execution::ui_thread,
                              [](const BridgeRequest& request) {
                                // Needs no service object, hence the empty capture. An empty list
                                // of parts passes `text_list` and reaches `join` as it is.
                                return json_answer(PathService::join(text_list(ServiceArguments(request), "parts")));
                              })},
      {"dialogService.open", deferred([&dialogs](const BridgeRequest& request, const Responder& respond) {
         // The options are read before the dialog is asked for, so malformed arguments fail
         // without one being opened.
         dialogs.open(file_dialog_options(ServiceArguments(request)),
                      [respond](const std::optional<std::string>& picked) { respond(path_answer(picked)); });
       })},
      {"dialogService.save", deferred([&dialogs](const BridgeRequest& request, const Responder& respond) {
         dialogs.save(file_dialog_options(ServiceArguments(request)),
                      [respond](const std::optional<std::string>& picked) { respond(path_answer(picked)); });
       })},
      {"dialogService.message", deferred([&dialogs](const BridgeRequest& request, const Responder& respond) {
         const ServiceArguments arguments(request);
         // The callback brings no value, so null only tells the page that the message is done
         // with.
         dialogs.message({arguments.text("message"), arguments.optional_text("title"), message_kind(arguments)},
                         [respond] { respond(BridgeAnswer::null()); });
       })},
      {"keyValueStore.load", on(Execution::serial_worker,
                                [&stores](const BridgeRequest& request) {
                                  // Only the call to `store` matters and its result is dropped.
                                  // The other store operations name their path again and make the
                                  // same call, so they take nothing from this handler.
                                  stores.store(ServiceArguments(request).text("path"));
                                  return BridgeAnswer::null();
                                })},
      {"keyValueStore.get", on(Execution::serial_worker,
                               [&stores](const BridgeRequest& request) {
                                 const ServiceArguments arguments(request);
                                 const auto value = stores.store(arguments.text("path"))->get(arguments.text("key"));
                                 // An absent key and a stored JSON null both reach the page as
                                 // null, so it cannot tell them apart.
                                 return value ? json_answer(*value) : BridgeAnswer::null();
                               })},
      {"keyValueStore.set",
       on(Execution::serial_worker,
          [&stores](const BridgeRequest& request) {
            const ServiceArguments arguments(request);
            // The value may be any JSON, not just a text. This handler does not call `save`, which
            // the page asks for as an operation of its own.
            stores.store(arguments.text("path"))->set(arguments.text("key"), arguments.value("value"));
            return BridgeAnswer::null();
          })},
      {"keyValueStore.delete", on(Execution::serial_worker,
                                  [&stores](const BridgeRequest& request) {
                                    const ServiceArguments arguments(request);
                                    // Passes on what `erase` returns, where the other changes to a
                                    // store answer null.
                                    return json_answer(
                                        stores.store(arguments.text("path"))->erase(arguments.text("key")));
                                  })},
      {"keyValueStore.save", on(Execution::serial_worker,
                                [&stores](const BridgeRequest& request) {
                                  // Names only the path: a save is for the store as a whole, not
                                  // for one key.
                                  stores.store(ServiceArguments(request).text("path"))->save();
                                  return BridgeAnswer::null();
                                })},
      {"eventService.listen", on(Execution::ui_thread,
                                 [&events](const BridgeRequest& request) {
                                   return json_answer(events.listen(ServiceArguments(request).text("event")));
                                 })},
      {"eventService.unlisten", on(Execution::ui_thread,
                                   [&events](const BridgeRequest& request) {
                                     const ServiceArguments arguments(request);
                                     // Needs the event's name as well as the id, so the page must
                                     // keep both for as long as it listens.
                                     events.unlisten(arguments.text("event"),
                                                     static_cast<int>(arguments.integer("id")));
                                     return BridgeAnswer::null();
                                   })},
      {"windowService.destroy", on(Execution::ui_thread,
                                   [&window](const BridgeRequest&) {
                                     // The answer is made only after `destroy` has returned, so
                                     // that call must come back for the page to get one.
                                     window.destroy();
                                     return BridgeAnswer::null();
                                   })},
      {"linkService.openUrl", deferred([&links](const BridgeRequest& request, const Responder& respond) {
         links.open_url(ServiceArguments(request).text("url"), [respond](std::optional<std::string> failure) {
           // A failure text becomes a rejection, so the page's call fails with that text; no text
           // means success. The text is moved, as the callback owns it.
           respond(failure ? BridgeAnswer::rejection(std::move(*failure)) : BridgeAnswer::null());
         });
       })},
  };
}

// Until this is called, `find` gives nothing for the restart operation. A second call replaces the
// handler, which then uses the newer service. The service is held by reference and must outlive
// the entry.
void CommandRegistry::add_process_service(ProcessService& process) {
  entries_.insert_or_assign("processService.restart", on(Execution::ui_thread, [&process](const BridgeRequest&) {
                              process.restart();
                              return BridgeAnswer::null();
                            }));
}

// Adds both updater operations together, so the page finds either both or neither. As with the
// process service, a later call replaces them and the updater must outlive them.
void CommandRegistry::add_updater_service(UpdaterService& updater) {
  entries_.insert_or_assign("updaterService.check", on(Execution::long_running, [&updater](const BridgeRequest&) {
                              const auto offered = updater.check();
                              // Null means that no update is offered. Otherwise the answer carries
                              // the id that the page sends back to have that update installed.
                              return offered ? json_answer(offered_update_json(*offered)) : BridgeAnswer::null();
                            }));
  entries_.insert_or_assign("updaterService.downloadAndInstall",
                            on(Execution::long_running, [&updater](const BridgeRequest& request) {
                              // Returns only once the updater is done, so the page's call stays
                              // open for the whole download; hence the long-running label.
                              updater.download_and_install(static_cast<int>(ServiceArguments(request).integer("id")));
                              return BridgeAnswer::null();
                            }));
}

// Matches the full name exactly, including case and the service prefix. An unknown name gives a
// null pointer, which the caller must check. The pointer leads into the registry's own table, so
// it must not be used after the registry is gone.
const CommandEntry* CommandRegistry::find(std::string_view operation) const {
  const auto found = entries_.find(operation);
  return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace fabulanos
