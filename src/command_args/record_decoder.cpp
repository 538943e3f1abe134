/*
 * Builds the wording decoding errors show for a record, such as "struct Span with 1 element" or
 * "struct Span with 2 elements".
 */
#include "command_args/record_decoder.hpp"

namespace fabulanos::detail {

std::string record_kind(std::string_view name) { return "struct " + std::string(name); }

std::string record_array_description(std::string_view name, std::size_t field_count) {
  return record_kind(name) + " with " + std::to_string(field_count) + (field_count == 1 ? " element" : " elements");
}

}  // namespace fabulanos::detail
