/*
 * Turns each open, save or message call into a GTK dialog and returns before the user has
 * answered; a response handler later passes the answer on through guarded_callback. A save reuses
 * one kept chooser when kept_save_fits allows it, while an open call or another save gets a
 * chooser of its own, released in its response handler. Both paths fill the chooser with set_up
 * and read it with picked_path. A stored kept_save_answer_ also marks the kept dialog as open, so
 * it is set before showing and cleared before the answer runs.
 */
#include "platform/services/dialog_service.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <utility>

#include "access/file_scope.hpp"
#include "platform/webview/glib_ptr.hpp"
#include "platform/services/guarded_callback.hpp"

namespace fabulanos {
namespace {

// GTK's patterns are case-sensitive; "*.[pP][nN][gG]" also shows "COVER.PNG".
std::string case_blind_pattern(const std::string& extension) {
  std::string pattern = "*.";
  // The letters are taken as unsigned char because isalpha, tolower and toupper are undefined for
  // negative values. Digits and signs pass through unchanged: "mp3" becomes "*.[mM][pP]3".
  for (const unsigned char letter : extension) {
    if (std::isalpha(letter)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(letter));
      pattern += static_cast<char>(std::toupper(letter));
      pattern += ']';
    } else {
      pattern += static_cast<char>(letter);
    }
  }
  return pattern;
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& filter : filters) {
    // A new filter has a floating reference, which the chooser takes over when it is added, so
    // nothing is released here.
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, case_blind_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

// Where a save dialog starts when the caller names no folder: the user's documents folder, else
// home. Left to itself GTK starts in the process's working folder, which a user never chose.
std::string users_save_folder() {
  // The result belongs to GLib and must not be freed. It is null when no documents folder is
  // configured, and the folder it names may no longer exist, hence both tests.
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (documents != nullptr && g_file_test(documents, G_FILE_TEST_IS_DIR)) return documents;
  return g_get_home_dir();
}

// The folder a save dialog starts in.
std::string save_folder(const FileDialogOptions& options) {
  // "/tmp/cover.png" gives "/tmp", while a bare "cover.png" has no parent and gives the user's
  // folder. kept_save_fits compares this same result with the folder the kept dialog stands in, so
  // both must follow one rule.
  if (!options.default_path) return users_save_folder();
  const std::filesystem::path path(*options.default_path);
  return path.has_parent_path() ? path.parent_path().string() : users_save_folder();
}

// Needs options.default_path to be set; set_up checks that before calling.
void apply_default_path(GtkFileChooser* chooser, bool saving, const FileDialogOptions& options) {
  const std::string& default_path = *options.default_path;
  const std::filesystem::path path(default_path);
  // A save proposes a name for a file that need not exist yet, so folder and name are set apart;
  // set_filename is for selecting a file that is already there.
  if (saving) {
    gtk_file_chooser_set_current_folder(chooser, save_folder(options).c_str());
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  } else if (g_file_test(default_path.c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, default_path.c_str());
  } else {
    gtk_file_chooser_set_filename(chooser, default_path.c_str());
  }
}

// The picked path, granted to the file scope, or nothing when the user cancelled.
std::optional<std::string> picked_path(GtkNativeDialog* dialog, int response, FileScope& scope) {
  std::optional<std::string> picked;
  // Any other response, such as cancelling or closing the dialog, leaves `picked` empty, which
  // callers receive as "nothing chosen".
  if (response == GTK_RESPONSE_ACCEPT) {
    const GCharPtr filename(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    if (filename) picked = filename.get();
  }
  try {
    if (picked) scope.grant_file(*picked);
  } catch (const std::exception&) {
    // The answer still goes out; a later file call on the path is then refused by the scope.
  }
  return picked;
}

// What a dialog built for one call needs when it is answered. choose allocates it and
// on_choice_response frees it.
struct PendingChoice {
  FileScope& scope;
  DialogService::PathAnswer answer;
};

void on_choice_response(GtkNativeDialog* dialog, int response, gpointer data) {
  std::unique_ptr<PendingChoice> pending(static_cast<PendingChoice*>(data));
  std::optional<std::string> picked = picked_path(dialog, response, pending->scope);
  // Drops the reference choose got when it built the dialog. The path has to be read before this,
  // and the answer needs nothing from the dialog any more.
  g_object_unref(dialog);
  guarded_callback([&] { pending->answer(std::move(picked)); });
}

// Everything a dialog offers comes from the call, also when the dialog is shown again: its title, filters,
// folder and proposed name.
void set_up(GtkFileChooserNative* dialog, GtkWindow* parent, bool saving, const FileDialogOptions& options) {
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_title(GTK_NATIVE_DIALOG(dialog), options.title ? options.title->c_str() : nullptr);
  gtk_native_dialog_set_transient_for(GTK_NATIVE_DIALOG(dialog), parent);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (saving) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  // The list is a copy, so filters can be removed from the chooser while walking it; only the list
  // itself is freed, as the filters are not ours. Without this step the kept dialog would gather
  // the filters of each earlier save.
  GSList* shown = gtk_file_chooser_list_filters(chooser);
  for (GSList* filter = shown; filter != nullptr; filter = filter->next)
    gtk_file_chooser_remove_filter(chooser, GTK_FILE_FILTER(filter->data));
  g_slist_free(shown);
  add_filters(chooser, options.filters);
  if (options.default_path) {
    apply_default_path(chooser, saving, options);
  } else if (saving) {
    gtk_file_chooser_set_current_folder(chooser, save_folder(options).c_str());
    // Clears the name left over from an earlier showing of the kept dialog.
    gtk_file_chooser_set_current_name(chooser, "");
  }
}

// Info is also the result for a value outside the enum, since the return stands after the switch.
GtkMessageType message_type(MessageKind kind) {
  switch (kind) {
    case MessageKind::warning:
      return GTK_MESSAGE_WARNING;
    case MessageKind::error:
      return GTK_MESSAGE_ERROR;
    case MessageKind::info:
      break;
  }
  return GTK_MESSAGE_INFO;
}

// A text of this many lines or more (many failures reported at once) scrolls inside the box,
// which would otherwise grow past the screen and hide its button.
constexpr std::ptrdiff_t scrolled_message_lines = 12;
constexpr int scrolled_message_height = 320;
constexpr int scrolled_message_width = 480;

void add_scrolled_text(GtkMessageDialog* dialog, const std::string& text) {
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scrolled), scrolled_message_height);
  gtk_scrolled_window_set_min_content_width(GTK_SCROLLED_WINDOW(scrolled), scrolled_message_width);
  gtk_container_add(GTK_CONTAINER(scrolled), label);
  gtk_box_pack_start(GTK_BOX(gtk_message_dialog_get_message_area(dialog)), scrolled, TRUE, TRUE, 0);
  // The caller shows the dialog with gtk_widget_show, which does not make children visible, so the
  // added widgets are shown here.
  gtk_widget_show_all(scrolled);
}

void on_message_response(GtkDialog* dialog, int, gpointer data) {
  std::unique_ptr<std::function<void()>> closed(static_cast<std::function<void()>*>(data));
  // The box is gone before the callback runs, so a callback that opens another dialog does not
  // stack it on this one.
  gtk_widget_destroy(GTK_WIDGET(dialog));
  guarded_callback(*closed);
}

}  // namespace

void DialogService::open(const FileDialogOptions& options, PathAnswer answer) {
  choose(false, options, std::move(answer));
}

void DialogService::save(const FileDialogOptions& options, PathAnswer answer) {
  choose(true, options, std::move(answer));
}

DialogService::~DialogService() {
  if (kept_save_ != nullptr) g_object_unref(kept_save_);
}

// The order of the tests matters. A stored answer means the dialog is open. One never shown fits
// any folder, and this return also covers a kept_save_ that is still null, which must not reach
// the folder query. After that the folders must be equal: a dialog standing in "/home/u/Documents"
// does not fit a save to "/tmp/a.png". An unknown folder does not fit either.
bool DialogService::kept_save_fits(const FileDialogOptions& options) const {
  if (kept_save_answer_) return false;
  if (!kept_save_shown_) return true;
  const GCharPtr folder(gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(kept_save_)));
  return folder && save_folder(options) == folder.get();
}

void DialogService::choose(bool saving, const FileDialogOptions& options, PathAnswer answer) {
  if (saving && kept_save_fits(options)) {
    show_kept_save(options, std::move(answer));
    return;
  }
  // An open dialog, or a save dialog while the kept one is open or elsewhere, is built for this call alone.
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      nullptr, parent_(), saving ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  set_up(dialog, parent_(), saving, options);
  // Ownership passes to the response handler, which frees it.
  auto* pending = new PendingChoice{scope_, std::move(answer)};
  g_signal_connect(dialog, "response", G_CALLBACK(on_choice_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Builds the dialog on first use and connects its handler just once, so showing it again does not
// answer twice. The parent given here can be out of date later; set_up sets it anew for each
// showing.
GtkFileChooserNative* DialogService::kept_save() {
  if (kept_save_ == nullptr) {
    kept_save_ = gtk_file_chooser_native_new(nullptr, parent_(), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    g_signal_connect(kept_save_, "response", G_CALLBACK(on_kept_save_response), this);
  }
  return kept_save_;
}

void DialogService::build_save_ahead() { kept_save(); }

void DialogService::show_kept_save(const FileDialogOptions& options, PathAnswer answer) {
  GtkFileChooserNative* dialog = kept_save();
  set_up(dialog, parent_(), true, options);
  // Stored before the dialog is shown: from here until the response, kept_save_fits turns other
  // saves away, so they cannot overwrite this answer.
  kept_save_answer_ = std::move(answer);
  kept_save_shown_ = true;
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Unlike on_choice_response, this keeps the dialog's reference, because the dialog will be shown
// again and is released in the destructor.
void DialogService::on_kept_save_response(GtkNativeDialog* dialog, int response, gpointer self) {
  auto* service = static_cast<DialogService*>(self);
  std::optional<std::string> picked = picked_path(dialog, response, service->scope_);
  // The member is emptied before the answer is called, so an answer that starts another save finds
  // the kept dialog free, and the new answer it stores is not wiped afterwards.
  const PathAnswer answer = std::exchange(service->kept_save_answer_, nullptr);
  guarded_callback([&] { answer(std::move(picked)); });
}

void DialogService::message(const MessageOptions& options, std::function<void()> closed) {
  // Line breaks are counted: a text with 11 of them stays in the plain label, one with 12 scrolls.
  const bool long_text = std::count(options.text.begin(), options.text.end(), '\n') >= scrolled_message_lines;
  GtkWidget* dialog =
      gtk_message_dialog_new(parent_(), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             message_type(options.kind), GTK_BUTTONS_OK, "%s", long_text ? "" : options.text.c_str());
  if (long_text) add_scrolled_text(GTK_MESSAGE_DIALOG(dialog), options.text);
  if (options.title) gtk_window_set_title(GTK_WINDOW(dialog), options.title->c_str());
  auto* pending = new std::function<void()>(std::move(closed));
  g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), pending);
  gtk_widget_show(dialog);
}

}  // namespace fabulanos
