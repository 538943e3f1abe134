// A same-user process that swaps a directory of the scope for a link to somewhere else, over
// and over, while the page's calls run: no call may ever reach the other place.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "access/file_scope.hpp"
#include "platform/services/files_service.hpp"
#include "platform/services/kv_store_service.hpp"
#include "path_swapper.hpp"
#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

using testing::PathSwapper;
using testing::TemporaryFolder;

struct RaceCase {
  const char* name;
  int rounds;
  // One call of the page; returns false when it reached the outside. Refusals are fine.
  std::function<bool(FilesService&, KeyValueStoreService&)> call;
};

class ScopeRace : public ::testing::Test {
 protected:
  ScopeRace() {
    std::filesystem::create_directory(data.path / "sub");
    data.write("sub/inside.txt", "inside");
    outside.write("inside.txt", "outside");
    outside.write("victim.txt", "outside");
    outside.write("prefs.json", R"({"secret":"outside"})");
    std::filesystem::create_directory_symlink(outside.path, data.path / "swap");
  }

  std::string in_sub(const char* name) const { return (data.path / "sub" / name).string(); }

  // Runs `call` under the swapper for `rounds` calls or about a second, whichever ends first.
  void race(const RaceCase& row) {
    PathSwapper swapper(data.path / "sub", data.path / "swap");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (int round = 0; round < row.rounds && std::chrono::steady_clock::now() < deadline; ++round) {
      bool stayed_inside = true;
      try {
        stayed_inside = row.call(files, stores_for_call());
      } catch (const std::exception&) {
        // Refused or failed: the call reached nothing.
      }
      ASSERT_TRUE(stayed_inside) << row.name << ", round " << round;
    }
  }

  // A fresh service for each call, so that each one loads its store again.
  KeyValueStoreService& stores_for_call() {
    stores.emplace(data.path, [this](const std::filesystem::path& file) { return scope.check(file); });
    return *stores;
  }

  TemporaryFolder data;
  TemporaryFolder outside;
  FileScope scope{{{data.path, {}}, {data.path, {"**"}}}, {}};
  FilesService files{scope, data.path};
  std::optional<KeyValueStoreService> stores;
};

TEST_F(ScopeRace, NoCallReachesOutsideWhileADirectoryIsSwappedForALink) {
  const RaceCase cases[] = {
      {"read", 4000, [&](FilesService& f, auto&) { return f.read_text(in_sub("inside.txt")) != "outside"; }},
      {"exists", 4000, [&](FilesService& f, auto&) { return !f.exists(in_sub("victim.txt")); }},
      {"write", 400,
       [&](FilesService& f, auto&) {
         f.write(in_sub("written.txt"), "written");
         return !std::filesystem::exists(outside.path / "written.txt");
       }},
      {"remove", 4000,
       [&](FilesService& f, auto&) {
         f.remove(in_sub("victim.txt"));
         return std::filesystem::exists(outside.path / "victim.txt");
       }},
      {"make a directory", 4000,
       [&](FilesService& f, auto&) {
         f.make_directory(in_sub("made/deeper"), true);
         return !std::filesystem::exists(outside.path / "made");
       }},
      {"load a store", 4000,
       [&](auto&, KeyValueStoreService& s) { return !s.store("sub/prefs.json")->get("secret").has_value(); }},
      {"save a store", 400,
       [&](auto&, KeyValueStoreService& s) {
         auto store = s.store("sub/prefs.json");
         store->set("written", true);
         store->save();
         return TemporaryFolder::contents(outside.path / "prefs.json") == R"({"secret":"outside"})";
       }},
  };
  for (const auto& row : cases) race(row);
  EXPECT_EQ(TemporaryFolder::contents(outside.path / "inside.txt"), "outside");
  EXPECT_TRUE(std::filesystem::exists(outside.path / "victim.txt"));
}

}  // namespace
}  // namespace fabulanos
