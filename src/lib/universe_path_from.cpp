#include "lib/universe_path_from.hpp"

namespace fabulanos {

bool is_document_argument(std::string_view argument) {
  if (argument.empty() || argument.front() == '-') return false;
  return argument.ends_with(".fabulano") || argument.ends_with(".fabulano.json");
}

}  // namespace fabulanos
