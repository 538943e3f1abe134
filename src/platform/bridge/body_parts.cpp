#include "platform/bridge/body_parts.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <stdexcept>

namespace fabulanos {
namespace {

constexpr std::size_t max_upload_id_length = 64;
constexpr std::size_t max_open_uploads = 4;
// Far more than any book needs at the page's part size, and a bound on a malformed count.
constexpr std::size_t max_parts = 1 << 16;
// Reserved up front at most; a longer body grows as it comes.
constexpr std::size_t max_reserved_length = std::size_t{1} << 30;

bool is_upload_id(std::string_view id) {
  return !id.empty() && id.size() <= max_upload_id_length && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

std::optional<std::size_t> whole_number(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<BodyPart> body_part_from_header(std::string_view value) {
  std::string_view fields[4];
  std::size_t start = 0;
  for (std::size_t field = 0; field < 4; ++field) {
    const auto end = field == 3 ? value.size() : value.find(' ', start);
    if (end == std::string_view::npos) return std::nullopt;
    fields[field] = value.substr(start, end - start);
    start = end + 1;
  }
  const auto index = whole_number(fields[1]);
  const auto count = whole_number(fields[2]);
  const auto total = whole_number(fields[3]);
  if (!is_upload_id(fields[0]) || !index || !count || !total || *count == 0 || *count > max_parts || *index >= *count) {
    return std::nullopt;
  }
  return BodyPart{std::string(fields[0]), *index, *count, *total};
}

// Taken by value: the caller hands its part over, and it is freed once copied into the whole.
BodyParts::Added BodyParts::add(const BodyPart& part,
                                std::string bytes) {  // NOLINT(performance-unnecessary-value-param)
  auto upload = std::find_if(open_.begin(), open_.end(), [&](const Upload& open) { return open.id == part.upload; });
  if (part.index == 0) {
    // A new upload under a used id starts afresh: the page gave up on the old one.
    if (upload != open_.end()) open_.erase(upload);
    if (open_.size() == max_open_uploads) open_.pop_front();
    open_.push_back({part.upload, 0, part.count, part.total_length, {}});
    upload = std::prev(open_.end());
    upload->bytes.reserve(std::min(part.total_length, max_reserved_length));
  }
  const auto refuse = [&](const std::string& why) {
    const std::string text = "body part " + std::to_string(part.index) + " of " + std::to_string(part.count) +
                             " of upload " + part.upload + " " + why;
    if (upload != open_.end()) open_.erase(upload);
    throw std::runtime_error(text);
  };
  if (upload == open_.end() || upload->next != part.index || upload->count != part.count ||
      upload->total_length != part.total_length) {
    refuse("does not continue it");
  }
  if (bytes.size() > upload->total_length - upload->bytes.size()) refuse("is longer than announced");
  upload->bytes += bytes;
  if (++upload->next < upload->count) return {};
  if (upload->bytes.size() != upload->total_length) refuse("leaves it shorter than announced");
  std::string whole = std::move(upload->bytes);
  open_.erase(upload);
  return {std::move(whole)};
}

}  // namespace fabulanos
