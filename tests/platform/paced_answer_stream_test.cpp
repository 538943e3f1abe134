#include "platform/bridge/paced_answer_stream.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>

namespace fabulanos {
namespace {

// The web view reads an answer as below: 8 KiB per asynchronous read, at GLib's high idle priority, each piece
// costing it a message to the web process (here `piece_cost` of busy work).
struct WebViewLikeReader {
  WebViewLikeReader(GInputStream* stream, gint64 piece_cost) : stream(stream), piece_cost(piece_cost) {}

  GInputStream* stream;
  gint64 piece_cost;
  std::string read;
  char piece[8192] = {};
  bool done = false;

  void next() { g_input_stream_read_async(stream, piece, sizeof piece, G_PRIORITY_HIGH_IDLE, nullptr, on_read, this); }

  static void on_read(GObject* source, GAsyncResult* result, gpointer data) {
    auto* reader = static_cast<WebViewLikeReader*>(data);
    const gssize count = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
    if (count <= 0) {
      reader->done = true;
      return;
    }
    reader->read.append(reader->piece, static_cast<std::size_t>(count));
    for (const gint64 until = g_get_monotonic_time() + reader->piece_cost; g_get_monotonic_time() < until;) {
    }
    reader->next();
  }
};

std::string answer_of(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t index = 0; index < size; ++index) bytes[index] = static_cast<char>(index * 131 + (index >> 13));
  return bytes;
}

GObjectPtr<GInputStream> memory_stream(const std::string& bytes) {
  return GObjectPtr<GInputStream>::adopt(
      g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr));
}

// A window's redraw: GTK's frame clock paints at G_PRIORITY_HIGH_IDLE + 20, below the reads, every 16 ms.
constexpr int redraw_priority = G_PRIORITY_HIGH_IDLE + 20;

TEST(PacedAnswerStream, LetsTheWindowDrawWhileTheWebViewReadsAnAnswerOfMegabytes) {
  const std::string answer = answer_of(16 << 20);
  const auto stream = paced_answer_stream(memory_stream(answer), answer_pace);
  WebViewLikeReader reader{stream.get(), 50};
  struct Frames {
    WebViewLikeReader* reader;
    int while_reading = 0;
  } frames{&reader};
  const guint redraw = g_timeout_add_full(
      redraw_priority, 16,
      [](gpointer data) -> gboolean {
        auto* frames = static_cast<Frames*>(data);
        if (!frames->reader->done) ++frames->while_reading;
        return G_SOURCE_CONTINUE;
      },
      &frames, nullptr);
  const gint64 started = g_get_monotonic_time();
  reader.next();
  while (!reader.done) g_main_context_iteration(nullptr, TRUE);
  const gint64 took = g_get_monotonic_time() - started;
  g_source_remove(redraw);

  EXPECT_TRUE(reader.read == answer) << "read " << reader.read.size() << " of " << answer.size() << " bytes";
  // A frame in every few pauses of the pace, however slowly a loaded machine reads; without pauses there is none.
  const gint64 cycles = took / (answer_pace.reading + answer_pace.pausing);
  EXPECT_GE(frames.while_reading, cycles / 4) << "in " << took / 1000 << " ms of reading";
  EXPECT_GE(frames.while_reading, 3) << "in " << took / 1000 << " ms of reading";
}

// Read whole at once, the way a thread would, and read in pieces with pauses as short as a millisecond.
TEST(PacedAnswerStream, GivesTheBytesUnchanged) {
  const std::string answer = answer_of((3 << 20) + 17);
  {
    const auto stream = paced_answer_stream(memory_stream(answer), AnswerPace{1'000, 1'000});
    WebViewLikeReader reader{stream.get(), 2};
    reader.next();
    while (!reader.done) g_main_context_iteration(nullptr, TRUE);
    EXPECT_TRUE(reader.read == answer) << "read " << reader.read.size() << " of " << answer.size() << " bytes";
  }
  {
    const auto stream = paced_answer_stream(memory_stream(answer), AnswerPace{0, 1'000'000});
    std::string read(answer.size() + 1, '\0');
    gsize count = 0;
    ASSERT_TRUE(g_input_stream_read_all(stream.get(), read.data(), read.size(), &count, nullptr, nullptr));
    read.resize(count);
    EXPECT_TRUE(read == answer) << "read " << count << " of " << answer.size() << " bytes";
  }
}

}  // namespace
}  // namespace fabulanos
