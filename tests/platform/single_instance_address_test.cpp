/*
 * Checks the bus name and object path derived from an application identifier.
 */
#include <gtest/gtest.h>

#include "platform/services/single_instance_service.hpp"

namespace fabulanos {
namespace {

TEST(SingleInstanceAddress, DerivesNameAndPathFromTheIdentifier) {
  const auto address = single_instance_address("dev.tovk.fabulanos");
  EXPECT_EQ(address.bus_name, "dev.tovk.fabulanos.SingleInstance");
  EXPECT_EQ(address.object_path, "/dev/tovk/fabulanos/SingleInstance");
  // A D-Bus object path allows no hyphen, so my-app becomes my_app.
  EXPECT_EQ(single_instance_address("org.my-app").object_path, "/org/my_app/SingleInstance");
}

}  // namespace
}  // namespace fabulanos
