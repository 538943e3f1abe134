#include "command_args/byte_array_lifter.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fabulanos {
namespace {

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

const char* skip_space(const char* p, const char* end) {
  while (p != end && is_space(*p)) {
    ++p;
  }
  return p;
}

// `p` is just past a string's opening quote; answers the position past its closing quote, or
// `end` when the string does not close.
const char* skip_string(const char* p, const char* end) {
  const char* const start = p;
  while (p != end) {
    const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
    if (quote == nullptr) {
      return end;
    }
    std::size_t backslashes = 0;
    for (const char* q = quote; q != start && q[-1] == '\\'; --q) {
      ++backslashes;
    }
    if (backslashes % 2 == 0) {
      return quote + 1;
    }
    p = quote + 1;
  }
  return end;
}

#if defined(__SSE2__)
// Reads the elements of the sixteen bytes at `p` that end in a comma, when the sixteen bytes hold
// nothing but digits and commas; answers how many characters it read (0 when the window needs the
// careful path) and advances `out` past the bytes written. Elements are found from the comma mask
// and decoded without branching on their length, so the elements of a window do not wait on one
// another. Reads up to 19 bytes from `p`; `out` must have room for 16 bytes.
std::size_t read_window(const char* p, std::uint8_t*& out) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i offsets = _mm_sub_epi8(chunk, _mm_set1_epi8('0'));
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offsets, _mm_set1_epi8(9)), offsets);
  const __m128i comma = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(','));
  auto commas = static_cast<unsigned>(_mm_movemask_epi8(comma));
  if ((static_cast<unsigned>(_mm_movemask_epi8(digit)) | commas) != 0xffff || commas == 0) {
    return 0;
  }
  static constexpr std::uint32_t digit_masks[4] = {0, 0xff, 0xffff, 0xffffff};
  std::uint8_t* next = out;
  unsigned start = 0;
  do {
    const auto comma_at = static_cast<unsigned>(__builtin_ctz(commas));
    const unsigned digits = comma_at - start;
    if (digits - 1 > 2) {
      return 0;  // an empty element, or more than three digits
    }
    std::uint32_t word;
    std::memcpy(&word, p + start, sizeof word);
    word ^= 0x30303030u;  // digits become 0..9
    if (digits > 1 && (word & 0xff) == 0) {
      return 0;  // leading zero
    }
    // Right-align the digits in the low three bytes, then weigh them 100, 10 and 1.
    const std::uint32_t aligned = (word & digit_masks[digits]) << (8 * (3 - digits));
    const std::uint32_t value = (aligned & 0xff) * 100 + ((aligned >> 8) & 0xff) * 10 + ((aligned >> 16) & 0xff);
    if (value > 255) {
      return 0;
    }
    *next++ = static_cast<std::uint8_t>(value);
    start = comma_at + 1;
    commas &= commas - 1;
  } while (commas != 0);
  out = next;
  return start;
}
#endif

// `p` is at the first digit of an array's first element; reads the array as bytes into `bytes`
// and answers the position past its "]", or null when it is anything but an array of integers
// 0..255. `capacity` bounds the element count; the storage is left uninitialised, so that memory
// the bytes do not fill is never touched.
const char* read_byte_array(const char* p, const char* end, std::size_t capacity, LiftedBytes& bytes) {
  bytes.data.reset(new std::uint8_t[capacity]);
  // Locals, not members: a store through a byte pointer could alias any member.
  std::uint8_t* out = bytes.data.get();
  std::uint8_t* const out_end = out + capacity;
  for (;;) {
    if (out == out_end) {
      return nullptr;
    }
    // `p` is at a digit. Elements written tightly go sixteen characters at a time.
#if defined(__SSE2__)
    if (end - p >= 32 && out_end - out >= 16) {
      if (const std::size_t read = read_window(p, out)) {
        p += read;
        if (!is_digit(*p)) {
          p = skip_space(p, end);
          if (p == end || !is_digit(*p)) {
            return nullptr;
          }
        }
        continue;
      }
    }
#endif
    // One element the careful way: up to three digits, no leading zero, at most 255.
    auto value = static_cast<unsigned>(*p++ - '0');
    if (p != end && is_digit(*p)) {
      if (value == 0) {
        return nullptr;
      }
      value = value * 10 + static_cast<unsigned>(*p++ - '0');
      if (p != end && is_digit(*p)) {
        value = value * 10 + static_cast<unsigned>(*p++ - '0');
        if (value > 255 || (p != end && is_digit(*p))) {
          return nullptr;
        }
      }
    }
    *out++ = static_cast<std::uint8_t>(value);

    if (p != end && *p == ',' && p + 1 != end && is_digit(p[1])) {
      ++p;
      continue;
    }
    p = skip_space(p, end);
    if (p == end) {
      return nullptr;
    }
    if (*p == ']') {
      bytes.size = static_cast<std::size_t>(out - bytes.data.get());
      return p + 1;
    }
    if (*p != ',') {
      return nullptr;
    }
    p = skip_space(p + 1, end);
    if (p == end || !is_digit(*p)) {
      return nullptr;
    }
  }
}

}  // namespace

LiftedRequest lift_byte_arrays(std::string_view request, std::size_t padding) {
  LiftedRequest lifted;
  const char* p = request.data();
  const char* const end = p + request.size();
  const char* copied_up_to = p;
  lifted.text.reserve(request.size() + padding);

  // Enough of the structure to know whether an array stands where a value goes: the open
  // containers, and the last structural character seen ('v' after a number or literal).
  std::vector<char> open_containers;
  char last = '\0';
  std::size_t strings = 0;
  const char* next_close = request.data();  // before every array: the first search runs

  while (p != end) {
    const char c = *p;
    switch (c) {
      case '"':
        ++strings;
        p = skip_string(p + 1, end);
        last = '"';
        break;
      case '[': {
        const bool value_position =
            !open_containers.empty() && ((open_containers.back() == '{' && last == ':') ||
                                         (open_containers.back() == '[' && (last == '[' || last == ',')));
        const char* first = value_position ? skip_space(p + 1, end) : end;
        if (first != end && is_digit(*first)) {
          // No array of numbers reaches past the first "]"; one search serves every array that
          // opens before it, so nested arrays cost no repeated search.
          if (next_close < first) {
            next_close = static_cast<const char*>(std::memchr(first, ']', static_cast<std::size_t>(end - first)));
            if (next_close == nullptr) {
              next_close = end;
            }
          }
          LiftedBytes bytes;
          const auto capacity = static_cast<std::size_t>(next_close - first + 1) / 2;
          if (const char* after = read_byte_array(first, end, capacity, bytes)) {
            lifted.text.append(copied_up_to, p);
            lifted.text.append("\"\"");
            copied_up_to = after;
            p = after;
            lifted.arrays.push_back(std::move(bytes));
            lifted.string_positions.push_back(strings++);
            last = '"';
            break;
          }
        }
        open_containers.push_back('[');
        last = '[';
        ++p;
        break;
      }
      case '{':
        open_containers.push_back('{');
        last = '{';
        ++p;
        break;
      case '}':
      case ']':
        if (!open_containers.empty()) {
          open_containers.pop_back();
        }
        last = c;
        ++p;
        break;
      case ':':
      case ',':
        last = c;
        ++p;
        break;
      default:
        if (!is_space(c)) {
          last = 'v';
        }
        ++p;
        break;
    }
  }
  lifted.text.append(copied_up_to, end);
  return lifted;
}

}  // namespace fabulanos
