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

struct Case {
  const char* name;
  std::size_t size;
  gint64 piece_cost;
  bool draws;        // a redraw every frame beside the read
  bool kept_waiting; // the reader idle for a good part of the read
};

// While a window draws, it draws in between. The first megabytes are not held back for longer than the redraw's
// turn; the rest of a long answer is paced, so that the web process keeps up.
TEST(PacedAnswerStream, LetsTheWindowDrawWhileTheWebViewReadsAnAnswerOfMegabytes) {
  for (const Case& test : {
           Case{"an export's book, a window drawing every frame", 16 << 20, 100, true, true},
           Case{"a document's text, a window with nothing to draw", answer_pace.unpaced_bytes, 300, false, false},
           Case{"an export's book, a window with nothing to draw", 16 << 20, 100, false, true},
       }) {
    SCOPED_TRACE(test.name);
    const std::string answer = answer_of(test.size);
    const auto stream = paced_answer_stream(memory_stream(answer), answer_pace);
    WebViewLikeReader reader{stream.get(), test.piece_cost};
    struct Frames {
      WebViewLikeReader* reader;
      int while_reading = 0;
    } frames{&reader};
    const guint redraw = test.draws ? g_timeout_add_full(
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
    if (test.draws) {
      // A frame held by a stretch of reading at most, however slowly a loaded machine reads; without pauses there is none.
      EXPECT_GE(frames.while_reading, took / (3 * frame)) << "in " << took / 1000 << " ms of reading";
      EXPECT_GE(frames.while_reading, 3) << "in " << took / 1000 << " ms of reading";
    }
    const gint64 idle = took - reader.busy;
    if (test.kept_waiting) {
      EXPECT_GT(idle, took / 4) << "idle " << idle / 1000 << " ms of " << took / 1000;
    } else {
      EXPECT_LT(idle, took / 4) << "idle " << idle / 1000 << " ms of " << took / 1000;
    }
  }
}

// Read whole at once, the way a thread would, and read in pieces with stretches and pauses as short as a
// millisecond, before and after the unpaced bytes.
TEST(PacedAnswerStream, GivesTheBytesUnchanged) {
  const std::string answer = answer_of((3 << 20) + 17);
  {
    const auto stream = paced_answer_stream(memory_stream(answer), AnswerPace{1'000, 1 << 20, 1'000});
    WebViewLikeReader reader{stream.get(), 2};
    reader.next();
    while (!reader.done) g_main_context_iteration(nullptr, TRUE);
    EXPECT_TRUE(reader.read == answer) << "read " << reader.read.size() << " of " << answer.size() << " bytes";
  }
  {
    const auto stream = paced_answer_stream(memory_stream(answer), AnswerPace{0, 0, 1'000'000});
    std::string read(answer.size() + 1, '\0');
    gsize count = 0;
    ASSERT_TRUE(g_input_stream_read_all(stream.get(), read.data(), read.size(), &count, nullptr, nullptr));
    read.resize(count);
    EXPECT_TRUE(read == answer) << "read " << count << " of " << answer.size() << " bytes";
  }
}

}  // namespace
}  // namespace fabulanos
