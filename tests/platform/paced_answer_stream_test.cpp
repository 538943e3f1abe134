#include "platform/bridge/paced_answer_stream.hpp"

#include <gdk/gdk.h>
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
  gint64 busy = 0;  // time spent taking pieces and asking for the next

  void next() {
    g_input_stream_read_async(stream, piece, sizeof piece, G_PRIORITY_HIGH_IDLE, nullptr, on_read, this);
  }

  static void on_read(GObject* source, GAsyncResult* result, gpointer data) {
    auto* reader = static_cast<WebViewLikeReader*>(data);
    const gint64 started = g_get_monotonic_time();
    const gssize count = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
    if (count <= 0) {
      reader->done = true;
      return;
    }
    reader->read.append(reader->piece, static_cast<std::size_t>(count));
    for (const gint64 until = started + reader->piece_cost; g_get_monotonic_time() < until;) {
    }
    reader->next();
    reader->busy += g_get_monotonic_time() - started;
  }
};

std::string answer_of(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t index = 0; index < size; ++index) bytes[index] = static_cast<char>(index * 131 + (index >> 13));
  return bytes;
}

GObjectPtr<GInputStream> memory_stream(const std::string& bytes) {
  return GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr));
}

// A window's redraw: GTK's frame clock paints at GDK_PRIORITY_REDRAW, below the reads, once a frame is due.
constexpr gint64 frame = 16'000;

struct Window {
  const char* name;
  bool draws;
};

// While a window draws, it draws in between; while none does, the reader is not kept waiting for it.
TEST(PacedAnswerStream, LetsTheWindowDrawWhileTheWebViewReadsAnAnswerOfMegabytes) {
  const std::string answer = answer_of(16 << 20);
  for (const Window window : {Window{"drawing every frame", true}, Window{"with nothing to draw", false}}) {
    SCOPED_TRACE(window.name);
    const auto stream = paced_answer_stream(memory_stream(answer), answer_reading_turn);
    WebViewLikeReader reader{stream.get(), 100};
    struct Frames {
      WebViewLikeReader* reader;
      int while_reading = 0;
    } frames{&reader};
    const guint redraw = window.draws ? g_timeout_add_full(
                                            GDK_PRIORITY_REDRAW, frame / 1000,
                                            [](gpointer data) -> gboolean {
                                              auto* frames = static_cast<Frames*>(data);
                                              if (!frames->reader->done) ++frames->while_reading;
                                              return G_SOURCE_CONTINUE;
                                            },
                                            &frames, nullptr)
                                      : 0;
    const gint64 started = g_get_monotonic_time();
    reader.next();
    while (!reader.done) g_main_context_iteration(nullptr, TRUE);
    const gint64 took = g_get_monotonic_time() - started;
    if (redraw != 0) g_source_remove(redraw);

    EXPECT_TRUE(reader.read == answer) << "read " << reader.read.size() << " of " << answer.size() << " bytes";
    if (window.draws) {
      // A frame held by a reading turn at most, however slowly a loaded machine reads; without pauses there is none.
      EXPECT_GE(frames.while_reading, took / (3 * frame)) << "in " << took / 1000 << " ms of reading";
      EXPECT_GE(frames.while_reading, 3) << "in " << took / 1000 << " ms of reading";
    }
    // A pause that outlasts the redraw's turn would leave the reader idle for a good part of the read.
    EXPECT_LT(took - reader.busy, took / 4) << "idle " << (took - reader.busy) / 1000 << " ms of " << took / 1000;
  }
}

// Read whole at once, the way a thread would, and read in pieces with a turn as short as a millisecond.
TEST(PacedAnswerStream, GivesTheBytesUnchanged) {
  const std::string answer = answer_of((3 << 20) + 17);
  {
    const auto stream = paced_answer_stream(memory_stream(answer), 1'000);
    WebViewLikeReader reader{stream.get(), 2};
    reader.next();
    while (!reader.done) g_main_context_iteration(nullptr, TRUE);
    EXPECT_TRUE(reader.read == answer) << "read " << reader.read.size() << " of " << answer.size() << " bytes";
  }
  {
    const auto stream = paced_answer_stream(memory_stream(answer), 0);
    std::string read(answer.size() + 1, '\0');
    gsize count = 0;
    ASSERT_TRUE(g_input_stream_read_all(stream.get(), read.data(), read.size(), &count, nullptr, nullptr));
    read.resize(count);
    EXPECT_TRUE(read == answer) << "read " << count << " of " << answer.size() << " bytes";
  }
}

}  // namespace
}  // namespace fabulanos
