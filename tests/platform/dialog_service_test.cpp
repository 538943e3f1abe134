#include "platform/services/dialog_service.hpp"

#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "access/file_scope.hpp"
#include "needs_under_ci.hpp"
#include "platform/webview/glib_ptr.hpp"
#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

std::vector<GtkFileChooserDialog*> choosers() {
  std::vector<GtkFileChooserDialog*> found;
  GList* windows = gtk_window_list_toplevels();
  for (GList* window = windows; window != nullptr; window = window->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(window->data)) found.push_back(GTK_FILE_CHOOSER_DIALOG(window->data));
  }
  g_list_free(windows);
  return found;
}

GtkFileChooserDialog* shown_chooser() {
  GtkFileChooserDialog* found = nullptr;
  for (GtkFileChooserDialog* chooser : choosers()) {
    if (gtk_widget_get_visible(GTK_WIDGET(chooser))) found = chooser;
  }
  return found;
}

template <typename Done>
void iterate_until(Done done) {
  for (const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
       !done() && g_get_monotonic_time() < deadline;) {
    g_main_context_iteration(nullptr, FALSE);
  }
}

std::vector<std::string> filter_names(GtkFileChooser* chooser) {
  std::vector<std::string> names;
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  for (GSList* filter = filters; filter != nullptr; filter = filter->next)
    names.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(filter->data)));
  g_slist_free(filters);
  return names;
}

struct SaveCall {
  FileDialogOptions options;
  std::string name;                  // proposed in the dialog
  std::string folder;                // below home, where it stands
  std::optional<std::string> typed;  // then accepted; else cancelled
};

// Needs a display (the test is registered under xvfb-run where there is one); skips without, outside CI. Each test
// has a home of its own, with a "books" folder, and a shown window for the dialogs' parent.
class DialogServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HOME", home.path.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(name);
    FABULANOS_NEEDS(gtk_init_check(nullptr, nullptr), "a display");
    std::filesystem::create_directory(home.path / "books");
    parent = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show(parent);
  }
  void TearDown() override {
    if (parent != nullptr) gtk_widget_destroy(parent);
  }

  const testing::TemporaryFolder home;
  GtkWidget* parent = nullptr;
};

// Building a file chooser holds the window for a tenth of a second and more, so every save shows the one save
// dialog again; what it offers must still be each call's own, whatever the call before offered or the user did.
TEST_F(DialogServiceTest, ShowsOneSaveDialogAgainWithWhatEachCallOffers) {
  FileScope scope({}, {});
  {
    DialogService dialogs(scope, [&] { return GTK_WINDOW(parent); });
    const std::vector<SaveCall> calls{
        {{"Export EPUB", {{"EPUB", {"epub"}}}, "Book.epub"}, "Book.epub", "", "Typed over.epub"},
        {{"Export PDF", {{"PDF", {"pdf"}}}, (home.path / "books" / "Book.pdf").string()},
         "Book.pdf",
         "books",
         std::nullopt},
        {{"Save", {{"Fabulano", {"fabulano", "json"}}}, std::nullopt}, "", "", std::nullopt},
        {{std::nullopt, {}, "Card.png"}, "Card.png", "", "Card.png"},
    };
    // The dialog of the first call, while it lives.
    gpointer first = nullptr;
    for (const SaveCall& call : calls) {
      const std::string title = call.options.title.value_or("(none)");
      std::optional<std::optional<std::string>> answer;
      dialogs.save(call.options, [&](std::optional<std::string> picked) { answer = std::move(picked); });
      iterate_until([] { return shown_chooser() != nullptr; });
      GtkFileChooserDialog* dialog = shown_chooser();
      ASSERT_NE(dialog, nullptr) << title;
      if (&call == &calls.front()) {
        first = dialog;
        g_object_add_weak_pointer(G_OBJECT(dialog), &first);
      }
      // In the folder where the dialog stands it shows again at once; elsewhere a dialog is built for the call.
      EXPECT_EQ(first != nullptr && dialog == first, call.folder.empty()) << title;
      GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
      const std::filesystem::path folder = call.folder.empty() ? home.path : home.path / call.folder;
      // A new dialog goes to its folder in the background.
      iterate_until([&] {
        const GCharPtr shown(gtk_file_chooser_get_current_folder(chooser));
        return shown && folder == shown.get();
      });
      const GCharPtr shown_folder(gtk_file_chooser_get_current_folder(chooser));
      EXPECT_STREQ(shown_folder.get(), folder.c_str()) << title;
      EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SAVE) << title;
      EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), call.options.title ? call.options.title->c_str() : nullptr)
          << title;
      EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(parent)) << title;
      const GCharPtr name(gtk_file_chooser_get_current_name(chooser));
      EXPECT_STREQ(name.get(), call.name.c_str()) << title;
      std::vector<std::string> expected_filters;
      for (const auto& filter : call.options.filters) expected_filters.push_back(filter.name);
      EXPECT_EQ(filter_names(chooser), expected_filters) << title;
      if (call.typed) {
        gtk_file_chooser_set_current_name(chooser, call.typed->c_str());
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
      } else {
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
      }
      iterate_until([&] { return answer.has_value(); });
      ASSERT_TRUE(answer.has_value()) << title << ": no answer";
      if (!call.typed) {
        EXPECT_EQ(*answer, std::nullopt) << title;
        continue;
      }
      const std::filesystem::path picked = folder / *call.typed;
      EXPECT_EQ(*answer, std::optional<std::string>(picked.string())) << title;
      EXPECT_NO_THROW(scope.check(picked)) << title << ": the picked file is not granted";
    }
    if (first != nullptr) g_object_remove_weak_pointer(G_OBJECT(first), &first);
  }
}

// A dialog built ahead stands in no folder yet: the first save shows it, in that save's folder, and builds none.
TEST_F(DialogServiceTest, FirstSaveShowsTheDialogBuiltAhead) {
  FileScope scope({}, {});
  {
    DialogService dialogs(scope, [&] { return GTK_WINDOW(parent); });
    const std::size_t before = choosers().size();
    dialogs.build_save_ahead();
    const std::vector<GtkFileChooserDialog*> built = choosers();
    ASSERT_EQ(built.size(), before + 1);
    EXPECT_EQ(shown_chooser(), nullptr);

    std::optional<std::optional<std::string>> answer;
    dialogs.save({"Export PDF", {{"PDF", {"pdf"}}}, (home.path / "books" / "Book.pdf").string()},
                 [&](std::optional<std::string> picked) { answer = std::move(picked); });
    iterate_until([] { return shown_chooser() != nullptr; });
    GtkFileChooserDialog* dialog = shown_chooser();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(choosers(), built);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    const std::filesystem::path folder = home.path / "books";
    iterate_until([&] {
      const GCharPtr shown(gtk_file_chooser_get_current_folder(chooser));
      return shown && folder == shown.get();
    });
    const GCharPtr shown_folder(gtk_file_chooser_get_current_folder(chooser));
    EXPECT_STREQ(shown_folder.get(), folder.c_str());
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Export PDF");
    const GCharPtr name(gtk_file_chooser_get_current_name(chooser));
    EXPECT_STREQ(name.get(), "Book.pdf");
    gtk_file_chooser_set_current_name(chooser, "Typed.pdf");
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    iterate_until([&] { return answer.has_value(); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<std::string>((folder / "Typed.pdf").string()));
  }
}

}  // namespace
}  // namespace fabulanos
