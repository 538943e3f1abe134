#include "platform/bridge/service_arguments.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

BridgeRequest store_call(const std::string& body) {
  BridgeRequest call;
  call.name = "keyValueStore.set";
  call.body = body;
  return call;
}

std::string nested(std::size_t levels) {
  return R"({"value": )" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

// A value is copied and written out as the store keeps it, one call per level: nesting deeper
// than the program's requests may go is refused before any of that.
TEST(ServiceArguments, ValuesNestedTooDeeplyAreRefused) {
  const ServiceArguments at_limit(store_call(nested(1024)));
  const nlohmann::ordered_json& kept = at_limit.value("value");
  EXPECT_EQ(kept.dump().size(), 2 * 1023u);

  for (const std::size_t levels : {1025u, 200'000u}) {
    try {
      ServiceArguments arguments(store_call(nested(levels)));
      ADD_FAILURE() << levels << " levels were taken";
    } catch (const ServiceError& error) {
      EXPECT_STREQ(error.what(), "invalid args for command `keyValueStore.set`: nested deeper than 1024 levels")
          << levels;
    }
  }
}

}  // namespace
}  // namespace fabulanos
