/*
 * Reads an edit sent as one line of JSON plus raw bytes, and builds the new file from it. The
 * constructor checks the whole plan against the base length and the bytes sent, so applied_to can
 * run the steps without checking them again. The result shares the buffers of the base and the
 * body instead of copying them.
 */
#include "platform/services/document_edit.hpp"

#include <nlohmann/json.hpp>

#include "platform/services/kept_bases.hpp"

namespace fabulanos {
namespace {

std::size_t whole_number(const nlohmann::json& value) {
  // Accepts 3 but not -3, 3.0 or "3".
  if (!value.is_number_unsigned()) throw EditRefused("expected a whole number in the edit");
  return value.get<std::size_t>();
}

}  // namespace

DocumentEdit::DocumentEdit(std::shared_ptr<const std::string> body) : body_(std::move(body)) {
  const auto line_end = body_->find('\n');
  if (line_end == std::string::npos) throw EditRefused("an edit without its plan");
  new_bytes_at_ = line_end + 1;
  // With exceptions off, bad JSON yields a discarded value, which is not an object and is refused
  // below.
  const auto plan =
      nlohmann::json::parse(body_->begin(), body_->begin() + static_cast<std::ptrdiff_t>(line_end), nullptr, false);
  if (!plan.is_object() || !plan.contains("base") || !plan["base"].is_string() || !plan.contains("length") ||
      !plan.contains("steps") || !plan["steps"].is_array()) {
    throw EditRefused("malformed edit plan");
  }
  base_ = plan["base"].get<std::string>();
  base_length_ = whole_number(plan["length"]);
  std::size_t new_bytes = 0;
  for (const auto& step : plan["steps"]) {
    if (step.is_array()) {
      if (step.size() != 2) throw EditRefused("a copy step needs its start and end");
      const Copy copy{whole_number(step[0]), whole_number(step[1])};
      if (copy.from > copy.to || copy.to > base_length_) throw EditRefused("a copy step outside the base");
      steps_.emplace_back(copy);
    } else {
      const std::size_t count = whole_number(step);
      // Compared with what is left, not added up first, so a huge count cannot wrap around: with
      // 10 new bytes and 6 taken, 5 is refused.
      if (count > body_->size() - new_bytes_at_ - new_bytes) throw EditRefused("more new bytes than sent");
      new_bytes += count;
      steps_.emplace_back(count);
    }
  }
  if (new_bytes != body_->size() - new_bytes_at_) throw EditRefused("new bytes that no step takes");
}

// `base` must hold base_length() bytes, since the copy steps were checked against that number and
// not against `base`.
ByteSpans DocumentEdit::applied_to(const ByteSpans& base) const {
  ByteSpans edited;
  std::size_t next_new = new_bytes_at_;
  for (const Step& step : steps_) {
    if (const auto* copy = std::get_if<Copy>(&step)) {
      edited.append_range(base, copy->from, copy->to);
    } else {
      const std::size_t count = std::get<std::size_t>(step);
      edited.append(body_, next_new, count);
      next_new += count;
    }
  }
  return edited;
}

}  // namespace fabulanos
