#include "platform/bridge/request_body_reader.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace fabulanos {
namespace {

// A body of a few megabytes in a memory stream, read with its length known and unknown: the reader grows its
// buffer as it reads and must hand over exactly the bytes sent.
TEST(RequestBodyReader, ReadsABodyOfManyMegabytesWhole) {
  std::string sent(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t index = 0; index < sent.size(); ++index) sent[index] = static_cast<char>(index * 7 + (index >> 11));
  for (const std::size_t announced : {std::size_t{0}, sent.size()}) {
    auto stream = GObjectPtr<GInputStream>::adopt(
        g_memory_input_stream_new_from_data(sent.data(), static_cast<gssize>(sent.size()), nullptr));
    std::optional<std::string> read;
    RequestBodyReader::start(std::move(stream), announced,
                             [&](std::string body, const std::optional<std::string>& failure) {
                               EXPECT_FALSE(failure);
                               read = std::move(body);
                             });
    ASSERT_TRUE(read) << announced;
    EXPECT_TRUE(*read == sent) << "announced " << announced << ", read " << read->size() << " bytes";
  }
}

}  // namespace
}  // namespace fabulanos
