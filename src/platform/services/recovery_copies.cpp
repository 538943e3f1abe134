/*
 * Keeps the whole new text of a document on disk while a save in place runs, and finds it again
 * after a save that did not finish. A copy's name begins with the digest of the document's path,
 * so one scan of the folder by prefix finds the copies of that document. keep() writes the new
 * copy before it removes older ones, and discard() clears the document's copies from both folders.
 * interrupted_save_of() turns to the earlier folder only when the store has nothing, and moves
 * what it finds there through the same write_record() that a save uses.
 */
#include "platform/services/recovery_copies.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "access/link_free_path.hpp"
#include "platform/services/read_file_contents.hpp"
#include "platform/services/service_error.hpp"
#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view copy_ending = ".copy";
// Counted in hex digits, so 16 of them keep the first 64 of the digest's 256 bits. The subject's
// digest stays whole in the name; this part only has to tell apart the texts of one subject.
constexpr std::size_t text_digest_length = 16;
constexpr std::string_view interrupted_save = "interruptedSave";

// Owns one GChecksum and frees it in the destructor; copying is deleted because two owners would
// free it twice.
class Sha256 {
 public:
  Sha256() : checksum_(g_checksum_new(G_CHECKSUM_SHA256)) {}
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  ~Sha256() { g_checksum_free(checksum_); }
  void add(std::string_view bytes) {
    g_checksum_update(checksum_, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
  }
  // Reading the digest closes the checksum, so nothing may be added after this call. GLib's string
  // belongs to the checksum and is copied into the answer.
  std::string hex() const { return g_checksum_get_string(checksum_); }

 private:
  GChecksum* checksum_;
};

std::string sha256_of(std::string_view bytes) {
  Sha256 digest;
  digest.add(bytes);
  return digest.hex();
}

// Every copy of one subject's name starts so.
std::string name_start(std::string_view subject) { return sha256_of(subject) + "-"; }

// The format yields whole seconds, so the milliseconds are put on by hand: 7250 microseconds
// become 7, then 1007, then "007".
std::string now_as_timestamp() {
  const std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> now(g_date_time_new_now_utc(), &g_date_time_unref);
  const GCharPtr seconds(g_date_time_format(now.get(), "%Y-%m-%dT%H:%M:%S"));
  // Three digits: 1000 and more, its first cut off.
  const auto milliseconds = std::to_string(1000 + g_date_time_get_microsecond(now.get()) / 1000).substr(1);
  return std::string(seconds.get()) + "." + milliseconds + "Z";
}

// Stops at the first string under "id" in the top-level object's "universe" object.
class UniverseIdFinder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::optional<std::string> found;

  bool null() override { return value(); }
  bool boolean(bool /*value*/) override { return value(); }
  bool number_integer(number_integer_t /*value*/) override { return value(); }
  bool number_unsigned(number_unsigned_t /*value*/) override { return value(); }
  bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return value(); }
  bool string(string_t& text) override {
    // Depth 2 with in_universe_ set is the universe object itself, so an "id" in an object nested
    // within it, at depth 3, is passed over. Returning false ends the parse, and the rest of a
    // long text is not read.
    if (depth_ == 2 && in_universe_ && key_ == "id") {
      found = text;
      return false;
    }
    return value();
  }
  bool binary(binary_t& /*value*/) override { return value(); }
  bool start_object(std::size_t /*size*/) override {
    // Tested before depth_ grows, since the value of a top-level key opens at depth 1. A
    // "universe" key deeper down does not count.
    if (depth_ == 1 && key_ == "universe") in_universe_ = true;
    ++depth_;
    key_.clear();
    return true;
  }
  bool key(string_t& name) override {
    key_ = name;
    return true;
  }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t /*size*/) override {
    ++depth_;
    key_.clear();
    return true;
  }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                   const nlohmann::detail::exception& /*error*/) override {
    // Ends the parse without an exception, so broken text just leaves found as it was.
    return false;
  }

 private:
  bool value() {
    key_.clear();
    return true;
  }
  // A universe read to its end without an id holds none to find.
  bool leave() {
    --depth_;
    key_.clear();
    return !(depth_ == 1 && in_universe_);
  }

  // Objects and arrays open around the current position. In {"universe":{"id":"u1"}} the outer
  // brace makes it 1, the inner one sets in_universe_ and makes it 2, and "u1" then matches.
  int depth_ = 0;
  bool in_universe_ = false;
  std::string key_;
};

// Removes `name` from the folder, and answers whether it did.
bool remove_from(int folder, const std::string& name) { return unlinkat(folder, name.c_str(), 0) == 0; }

// The names in `folder` that start with `start` and end as copies do.
std::vector<std::string> copies_starting(const FileDescriptor& folder, std::string_view start) {
  std::vector<std::string> names;
  // The folder is opened a second time because fdopendir takes over the descriptor it gets and
  // closedir closes it, while the caller still needs its own for unlinkat.
  const int listed = openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return names;
  DIR* entries = fdopendir(listed);
  if (entries == nullptr) {
    // fdopendir takes the descriptor over only when it succeeds, so here it is still this
    // function's to close.
    close(listed);
    return names;
  }
  while (const dirent* entry = readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(start) && name.ends_with(copy_ending)) names.emplace_back(name);
  }
  closedir(entries);
  return names;
}

}  // namespace

// The pieces are hashed as one stream, so their split does not matter: "ab" and "c" name the same
// file as "abc". The same text of the same subject always gets the same name, 64 digits, a dash,
// 16 digits and the ending.
std::string recovery_copy_name(std::string_view subject, std::span<const std::string_view> text) {
  Sha256 digest;
  for (const auto piece : text) digest.add(piece);
  return name_start(subject) + digest.hex().substr(0, text_digest_length) + std::string(copy_ending);
}

std::string recovery_record_start(const std::optional<std::string>& universe_id, std::string_view document,
                                  std::string_view reason) {
  nlohmann::ordered_json record;
  record["universeId"] = universe_id ? nlohmann::ordered_json(*universe_id) : nlohmann::ordered_json(nullptr);
  record["document"] = document;
  record["reason"] = reason;
  record["when"] = now_as_timestamp();
  // Without an indent the JSON stays on one line, and line breaks inside values are escaped, so
  // the first line break ends the record. A path may hold bytes that are not UTF-8; the replace
  // handler substitutes them where the default one would throw.
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::optional<std::string> universe_id_in(std::string_view text) {
  UniverseIdFinder finder;
  // The result is not looked at, because false comes from a found id as well as from broken text;
  // found tells the two apart.
  nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
  return finder.found;
}

RecoveryCopies::RecoveryCopies(std::optional<std::filesystem::path> folder,
                               std::optional<std::filesystem::path> earlier_folder)
    : folder_(std::move(folder)), earlier_folder_(std::move(earlier_folder)) {}

// Keeps a reference to `copies`, which must outlive this object; the two paths are its own.
RecoveryCopies::DocumentCopy::DocumentCopy(const RecoveryCopies& copies, std::filesystem::path target,
                                           std::string spelled)
    : copies_(copies), target_(std::move(target)), spelled_(std::move(spelled)) {}

RecoveryCopies::DocumentCopy RecoveryCopies::copy_of(const std::filesystem::path& target,
                                                     std::string_view spelled) const {
  return {*this, target, std::string(spelled)};
}

std::filesystem::path RecoveryCopies::write_record(const std::filesystem::path& target,
                                                   std::span<const std::string_view> contents, bool during_save) const {
  if (!folder_) throw ServiceError("the data directory cannot be reached");
  if (const int error_number = make_directory_link_free(*folder_, true, 0700)) {
    throw ServiceError("cannot create directory " + folder_->string() + ": " + g_strerror(error_number));
  }
  // The pieces are joined because the search for the id needs one continuous text.
  std::string text;
  for (const auto piece : contents) text.append(piece);
  const std::string start = recovery_record_start(universe_id_in(text), target.native(), interrupted_save);
  const std::array<std::string_view, 2> record = {start, text};
  // Named after the text without the record's first line, whose timestamp changes from write to
  // write. Writing the same text again therefore meets the same name instead of adding a file.
  auto file = *folder_ / recovery_copy_name(target.native(), contents);
  if (during_save) {
    write_file_during_save(file, record, S_IRWXU);
  } else {
    write_file_atomically(file, record, nullptr, S_IRWXU);
  }
  return file;
}

std::string RecoveryCopies::DocumentCopy::keep(std::span<const std::string_view> contents) const {
  // If this throws, nothing below runs and the older copies stay.
  const auto file = copies_.write_record(target_, contents, true);
  // Only now that this copy is whole may the older text of an earlier interrupted save go.
  const FileDescriptor folder = open_link_free(file.parent_path(), O_RDONLY | O_DIRECTORY);
  bool removed = false;
  for (const auto& other : copies_starting(folder, name_start(target_.native()))) {
    // The removal stands left of the || so that it runs for each name; the other way round, the
    // first success would skip the rest.
    if (other != file.filename().native()) removed = remove_from(folder.get(), other) || removed;
  }
  if (removed) fsync(folder.get());
  return file.string();
}

// A folder that does not open or a name that does not unlink is passed over without an error.
void RecoveryCopies::DocumentCopy::discard() const {
  if (copies_.folder_) {
    const FileDescriptor folder = open_link_free(*copies_.folder_, O_RDONLY | O_DIRECTORY);
    if (folder.valid()) {
      bool removed = false;
      for (const auto& name : copies_starting(folder, name_start(target_.native()))) {
        removed = remove_from(folder.get(), name) || removed;
      }
      if (removed) fsync(folder.get());
    }
  }
  if (copies_.earlier_folder_) {
    const FileDescriptor folder = open_link_free(*copies_.earlier_folder_, O_RDONLY | O_DIRECTORY);
    if (folder.valid()) {
      // Earlier copies have the bare digest as their whole name, so they are removed by exact name
      // instead of by a scan.
      bool removed = remove_from(folder.get(), sha256_of(target_.native()));
      if (spelled_ != target_.native()) removed = remove_from(folder.get(), sha256_of(spelled_)) || removed;
      if (removed) fsync(folder.get());
    }
  }
}

std::optional<std::filesystem::path> RecoveryCopies::latest_copy_of(const std::filesystem::path& target) const {
  if (!folder_) return std::nullopt;
  const FileDescriptor folder = open_link_free(*folder_, O_RDONLY | O_DIRECTORY);
  if (!folder.valid()) return std::nullopt;
  std::optional<std::filesystem::path> latest;
  struct timespec latest_time {};
  for (const auto& name : copies_starting(folder, name_start(target.native()))) {
    struct stat status {};
    // Without following links, a link reports itself and fails the test for a regular file. A copy
    // that went away since the listing is skipped too.
    if (fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) continue;
    const auto& time = status.st_mtim;
    // Seconds decide first and nanoseconds only between equal seconds, so 11 s 100 ns beats 10 s
    // 900 ns. On equal times the copy listed first stays.
    if (!latest || time.tv_sec > latest_time.tv_sec ||
        (time.tv_sec == latest_time.tv_sec && time.tv_nsec > latest_time.tv_nsec)) {
      latest = *folder_ / name;
      latest_time = time;
    }
  }
  return latest;
}

std::optional<std::filesystem::path> RecoveryCopies::interrupted_save_of(const std::filesystem::path& target,
                                                                         std::string_view spelled) const {
  if (auto found = latest_copy_of(target)) return found;
  // Every save of this version either finished, removing the earlier copies, or kept a copy in the store: an
  // earlier copy is moved in only while the store holds none. It goes once its record is whole; a kill before
  // that leaves it for the next look, which writes the same record again.
  if (!earlier_folder_) return std::nullopt;
  const FileDescriptor earlier = open_link_free(*earlier_folder_, O_RDONLY | O_DIRECTORY);
  if (!earlier.valid()) return std::nullopt;
  std::vector<std::string> names{sha256_of(target.native())};
  if (spelled != target.native()) names.push_back(sha256_of(spelled));
  // The name from the resolved path is tried before the spelled one, and the first that opens is
  // moved and answered.
  for (const auto& name : names) {
    const auto file = *earlier_folder_ / name;
    const FileDescriptor opened = open_for_reading(file);
    if (!opened.valid()) continue;
    const std::string text = read_file_contents(opened, file);
    const std::array<std::string_view, 1> contents = {text};
    auto moved = write_record(target, contents, false);
    if (remove_from(earlier.get(), name)) fsync(earlier.get());
    return moved;
  }
  return std::nullopt;
}

}  // namespace fabulanos
