#include "platform/services/kv_store_service.hpp"

#include <gtest/gtest.h>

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
  KeyValueStoreService later(data.path / "nova");
  auto store = later.store("preferences.json");
  EXPECT_EQ(store->get("locale"), "en");
  EXPECT_EQ(store->get("recentFiles"), nlohmann::ordered_json::array({"/a.fabulano", "/b.fabulano"}));
  EXPECT_EQ(store->get("soundEnabled"), false);
  EXPECT_EQ(store->get("missing"), std::nullopt);
}

TEST(KeyValueStore, EveryHandleOnOnePathSharesOneStore) {
  TemporaryFolder data;
  KeyValueStoreService service(data.path);
  service.store("preferences.json")->set("themePreference", "dark");
  service.store("./preferences.json")->set("locale", "pt");
  service.store("preferences.json")->save();
  const auto saved = nlohmann::ordered_json::parse(TemporaryFolder::contents(data.path / "preferences.json"));
  EXPECT_EQ(saved, nlohmann::ordered_json::parse(R"({"themePreference":"dark","locale":"pt"})"));
}

TEST(KeyValueStore, DeleteRemovesTheKey) {
  TemporaryFolder data;
  KeyValueStoreService service(data.path);
  auto store = service.store("preferences.json");
  store->set("onboardingSeen", true);
  EXPECT_TRUE(store->erase("onboardingSeen"));
  EXPECT_FALSE(store->erase("onboardingSeen"));
  EXPECT_EQ(store->get("onboardingSeen"), std::nullopt);
}

TEST(KeyValueStore, AFileThatIsNoJsonObjectIsNeitherLoadedNorOverwritten) {
  TemporaryFolder data;
  const auto file = data.write("preferences.json", "{\"locale\": ");
  KeyValueStoreService service(data.path);
  EXPECT_THROW(service.store("preferences.json"), ServiceError);
  EXPECT_EQ(TemporaryFolder::contents(file), "{\"locale\": ");
}

TEST(KeyValueStore, StoresStayInsideTheDataDirectory) {
  TemporaryFolder data;
  KeyValueStoreService service(data.path);
  for (const char* path : {"../preferences.json", "/etc/preferences.json", "a/../../b.json", ""}) {
    EXPECT_THROW(service.store(path), ServiceError) << path;
  }
}

}  // namespace
}  // namespace fabulanos
