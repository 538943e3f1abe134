/*
 * Checks JSON stores that a service hands out by path under one data directory. A test asks the
 * service for a store, changes it in memory with set or erase, and calls save, which is what
 * brings the file up to date. The tests then read back through a second service or parse the file
 * itself. Most of the cases turn on identity and refusal: several names of one file must lead to
 * one shared store, and a path or file that may not be used must throw before a store is handed
 * out.
 */
#include "platform/services/kv_store_service.hpp"

#include <gtest/gtest.h>

#include "access/access_error.hpp"
#include "access/build_access_control_list.hpp"
#include "platform/services/service_error.hpp"
#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

using testing::TemporaryFolder;

TEST(KeyValueStore, SavedValuesSurviveANewProcess) {
  TemporaryFolder data;
  {
    KeyValueStoreService service(data.path / "nova");
    auto store = service.store("preferences.json");
    store->set("locale", "en");
    store->set("recentFiles", nlohmann::ordered_json::array({"/a.fabulano", "/b.fabulano"}));
    store->set("soundEnabled", false);
    store->save();
  }
  // The first service and its handle were destroyed at the brace above, so a second service on the
  // same folder stands in for the next start of the program.
  KeyValueStoreService later(data.path / "nova");
  auto store = later.store("preferences.json");
  EXPECT_EQ(store->get("locale"), "en");
  EXPECT_EQ(store->get("recentFiles"), nlohmann::ordered_json::array({"/a.fabulano", "/b.fabulano"}));
  EXPECT_EQ(store->get("soundEnabled"), false);
  // A key that was never set gives nullopt, which keeps it apart from a key holding false or a
  // JSON null.
  EXPECT_EQ(store->get("missing"), std::nullopt);
}

TEST(KeyValueStore, EveryHandleOnOnePathSharesOneStore) {
  TemporaryFolder data;
  KeyValueStoreService service(data.path);
  service.store("preferences.json")->set("themePreference", "dark");
  // The path differs as text but names the same file. With a store per spelling, the save below
  // would write the theme and lose the locale.
  service.store("./preferences.json")->set("locale", "pt");
  service.store("preferences.json")->save();
  const auto saved = nlohmann::ordered_json::parse(TemporaryFolder::contents(data.path / "preferences.json"));
  // ordered_json compares objects with their keys in order, so this also checks that keys are
  // written in the order they were set.
  EXPECT_EQ(saved, nlohmann::ordered_json::parse(R"({"themePreference":"dark","locale":"pt"})"));
}

TEST(KeyValueStore, TwoNamesOfOneFileShareOneStore) {
  TemporaryFolder data;
  std::filesystem::create_directory(data.path / "real");
  // Both link targets are relative, so they resolve from the folder that holds the link.
  std::filesystem::create_symlink("real", data.path / "linked");
  std::filesystem::create_symlink("real/preferences.json", data.path / "preferences.json");
  KeyValueStoreService service(data.path);
  const auto by_file = service.store("real/preferences.json");
  const auto by_directory_link = service.store("linked/preferences.json");
  const auto by_file_link = service.store("preferences.json");
  EXPECT_EQ(by_file, by_directory_link);
  EXPECT_EQ(by_file, by_file_link);
  by_file->set("locale", "en");
  by_file->save();
  // If this handle had a store of its own, loaded before the save above, its save would drop the
  // locale.
  by_directory_link->set("themePreference", "dark");
  by_directory_link->save();
  const auto saved = nlohmann::ordered_json::parse(TemporaryFolder::contents(data.path / "real/preferences.json"));
  EXPECT_EQ(saved, nlohmann::ordered_json::parse(R"({"locale":"en","themePreference":"dark"})"));
  EXPECT_TRUE(std::filesystem::is_symlink(data.path / "preferences.json"))
      << "the save went to the file, not over the link";
}

TEST(KeyValueStore, DeleteRemovesTheKey) {
  TemporaryFolder data;
  KeyValueStoreService service(data.path);
  auto store = service.store("preferences.json");
  store->set("onboardingSeen", true);
  EXPECT_TRUE(store->erase("onboardingSeen"));
  // The result tells whether the key was there, so erasing it again gives false and does not
  // throw.
  EXPECT_FALSE(store->erase("onboardingSeen"));
  EXPECT_EQ(store->get("onboardingSeen"), std::nullopt);
}

TEST(KeyValueStore, AFileThatIsNoJsonObjectIsNeitherLoadedNorOverwritten) {
  // A value nested this deep would overflow the stack when it is copied out or saved.
  const std::string deep = "{\"locale\": " + std::string(200'000, '[') + std::string(200'000, ']') + "}";
  // The first text is JSON cut short; the second is well formed and refused for its depth alone.
  for (const std::string& contents : {std::string("{\"locale\": "), deep}) {
    TemporaryFolder data;
    const auto file = data.write("preferences.json", contents);
    KeyValueStoreService service(data.path);
    EXPECT_THROW(service.store("preferences.json"), ServiceError) << contents.substr(0, 20);
    EXPECT_EQ(TemporaryFolder::contents(file), contents);
  }
}

TEST(KeyValueStore, StoresStayInsideTheDataDirectory) {
  TemporaryFolder data;
  KeyValueStoreService service(data.path);
  // The third path starts inside the folder but climbs out: "a" and the first ".." cancel, and the
  // second ".." leaves. The empty one names no file.
  for (const char* path : {"../preferences.json", "/etc/preferences.json", "a/../../b.json", ""}) {
    EXPECT_THROW(service.store(path), ServiceError) << path;
  }
}

TEST(KeyValueStore, FilesDeniedToThePageAreNoStores) {
  TemporaryFolder home;
  const auto data = home.path / "dados";
  const ApplicationDirectories directories{home.path / "config", data, data, home.path / "cache", data / "logs"};
  const auto access = build_access_control_list(directories, {"app://localhost"});
  // The lambda holds `access` by reference. It is declared before the service, so it is destroyed
  // after it.
  KeyValueStoreService service(data,
                               [&](const std::filesystem::path& file) { return access->file_scope().check(file); });
  for (const char* path : {".persisted-scope", "localstorage/store.json"}) {
    EXPECT_THROW(service.store(path), AccessError) << path;
  }
  // An ordinary name in the same folder still opens, so the refusals above come from the scope's
  // rules for those files.
  EXPECT_NO_THROW(service.store("preferences.json"));
}

}  // namespace
}  // namespace fabulanos
