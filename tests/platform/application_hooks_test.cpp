#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application_at_home.hpp"
#include "needs_under_ci.hpp"
#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

// Needs a display (the test is registered under xvfb-run where there is one); skips without, outside CI.
TEST(ApplicationHooks, RunAroundTheWindowsInOrderAndBeforeTheFirstLoad) {
  const testing::TemporaryFolder home;
  std::string missing;
  const std::unique_ptr<Application> application = testing::application_at_home(home.path, missing);
  FABULANOS_NEEDS(application, missing);
  const std::string label = application->context().configuration.window.label;

  std::vector<std::string> seen;
  application->set_hooks(ApplicationHooks{
      .prepare_web_context =
          [&](WebKitWebContext* context) {
            seen.emplace_back("context");
            EXPECT_EQ(application->window(label), nullptr) << "a window exists before the context is prepared";
            EXPECT_NE(context, nullptr);
          },
      .prepare_web_view =
          [&](MainWindow& window) {
            seen.push_back("view " + window.label());
            EXPECT_EQ(webkit_web_view_get_uri(window.web_view()), nullptr) << "the view loads before it is prepared";
            EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(window.window())));
          },
      .ready =
          [&] {
            seen.emplace_back("ready");
            MainWindow* main = application->window(label);
            ASSERT_NE(main, nullptr) << "ready runs before the windows exist";
            EXPECT_NE(webkit_web_view_get_uri(main->web_view()), nullptr) << "the page is not loading at ready";
            // Closing the last window ends run().
            gtk_widget_destroy(GTK_WIDGET(main->window()));
          },
  });
  application->run();

  EXPECT_EQ(seen, (std::vector<std::string>{"context", "view " + label, "ready"}));
}

}  // namespace
}  // namespace fabulanos
