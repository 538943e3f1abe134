/*
 * Judges arguments by their spelling alone; the ending test has no other condition, so a bare
 * ".fabulano" passes too.
 */
#include "lib/universe_path_from.hpp"

namespace fabulanos {

bool is_document_argument(std::string_view argument) {
  if (argument.empty() || argument.front() == '-') return false;
  return has_document_ending(argument);
}

bool has_document_ending(std::string_view name) {
  return name.ends_with(".fabulano") || name.ends_with(".fabulano.json");
}

}  // namespace fabulanos
