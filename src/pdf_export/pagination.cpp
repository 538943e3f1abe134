#include "pdf_export/layout.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "pdf_export/line_breaking.hpp"

namespace fabulanos {

namespace {

// A paragraph split across pages leaves at least this many lines at the foot of the first page
// and at the head of the next.
constexpr std::size_t least_lines_of_a_split = 2;

bool is_heading(BlockStyle style) {
  return style == BlockStyle::heading1 || style == BlockStyle::heading2 || style == BlockStyle::heading3;
}

// Whole lines of the given advance that fit in the height: unlimited when the quotient is
// infinite (a zero advance), none when it is undefined or negative.
double whole_lines_fitting(float height, float advance) {
  const float quotient = height / advance;
  if (std::isnan(quotient)) {
    return 0;
  }
  if (std::isinf(quotient)) {
    return quotient > 0 ? std::numeric_limits<double>::infinity() : 0;
  }
  return std::max(0.0, std::floor(static_cast<double>(quotient)));
}

// How many of a block's remaining lines go on the current page, which has room for `fits`: all
// when they fit; else as many as leave at least two for the next page, provided that the foot
// of this page gets at least `least_at_foot`. None moves them on to the next page; a page that
// holds nothing yet always takes what it can.
std::size_t lines_for_this_page(std::size_t remaining, double fits, std::size_t least_at_foot, bool page_empty) {
  if (static_cast<double>(remaining) <= fits) {
    return remaining;
  }
  auto take = static_cast<std::size_t>(fits);
  if (remaining - take < least_lines_of_a_split) {
    take = remaining >= least_lines_of_a_split ? remaining - least_lines_of_a_split : 0;
  }
  if (take >= least_at_foot && take > 0) {
    return take;
  }
  if (!page_empty) {
    return 0;
  }
  return std::max<std::size_t>(1, std::min(static_cast<std::size_t>(fits), remaining));
}

// Fills pages with the lines of prepared blocks: where a page breaks, what keeps together. Each page is handed on
// once the next one starts.
class PageFiller {
 public:
  PageFiller(const PdfSpec& spec, const Metrics& metrics, const std::function<void(Page)>& take_page)
      : content_width_((spec.page.width_mm - spec.page.margin_inner_mm - spec.page.margin_outer_mm) * points_per_mm),
        content_height_((spec.page.height_mm - spec.page.margin_top_mm - spec.page.margin_bottom_mm) * points_per_mm),
        lines_(spec, metrics, content_width_),
        take_page_(take_page) {}

  // Hands on the last page.
  void finish() { take_page_(std::move(page_)); }

  PreparedBlock prepare(const Block& block) const { return lines_.prepare(block); }

  // Places a prepared block below what the page holds; `next` is the block that follows, which
  // a heading keeps on its page.
  void place(const PreparedBlock& prepared, const PreparedBlock* next) {
    const Block& block = *prepared.block;
    const StyleRule& rule = *prepared.rule;
    const float size = prepared.size;
    const float advance = prepared.advance;

    if (block.page_break_before) {
      start_new_page();
    }
    y_ += (y_ > 0 ? rule.space_before : rule.space_top) * size;

    const std::vector<LineRange>& lines = prepared.lines;
    if (lines.empty()) {
      y_ += rule.space_after * size;
      return;
    }

    const bool heading = is_heading(block.style);
    if (heading && next != nullptr && !fits_with_head_of(prepared, *next)) {
      start_new_page();
    }
    if (prepared.drop_cap && whole_lines_fitting(content_height_ - y_, advance) < drop_cap_lines) {
      start_new_page();  // the letter needs room for its three lines
    }

    std::size_t drop_cap_page = 0;
    float drop_cap_line_top = 0;
    std::size_t j = 0;
    while (j < lines.size()) {
      const std::size_t least_at_foot = heading                       ? lines.size()
                                        : prepared.drop_cap && j == 0 ? drop_cap_lines
                                                                      : least_lines_of_a_split;
      const std::size_t here = lines_for_this_page(lines.size() - j, whole_lines_fitting(content_height_ - y_, advance),
                                                   least_at_foot, page_.lines.empty());
      if (here == 0) {
        start_new_page();
        continue;
      }
      for (const std::size_t end = j + here; j < end; ++j) {
        if (j == 0 && prepared.drop_cap) {
          drop_cap_page = pages_before_;
          drop_cap_line_top = y_;
        }
        place_line(prepared, j);
      }
      if (j < lines.size()) {
        start_new_page();
      }
    }
    // The letter reaches down to the third line's baseline; a shorter block must not let
    // the next one run under it.
    if (prepared.drop_cap && pages_before_ == drop_cap_page) {
      y_ = std::max(y_, drop_cap_line_top + drop_cap_lines * advance);
    }
    y_ += rule.space_after * size;
  }

 private:
  // A page holding no line is used as it is.
  void start_new_page() {
    if (!page_.lines.empty()) {
      take_page_(std::exchange(page_, Page{}));
      ++pages_before_;
      y_ = 0;
    }
  }

  // Whether the heading fits below y with the head of the block after it: two lines (all of a
  // shorter block or of a heading), or the three a drop capital needs.
  bool fits_with_head_of(const PreparedBlock& heading, const PreparedBlock& next) const {
    if (next.lines.empty()) {
      return true;
    }
    std::size_t next_lines =
        is_heading(next.block->style) ? next.lines.size() : std::min(next.lines.size(), least_lines_of_a_split);
    if (next.drop_cap) {
      next_lines = std::max(next_lines, drop_cap_lines);
    }
    const float height = static_cast<float>(heading.lines.size()) * heading.advance +
                         heading.rule->space_after * heading.size + next.rule->space_before * next.size +
                         static_cast<float>(next_lines) * next.advance;
    return y_ + height <= content_height_;
  }

  void place_line(const PreparedBlock& prepared, std::size_t j) {
    const Block& block = *prepared.block;
    if (j == 0 && prepared.drop_cap) {
      page_.drop_caps.push_back({prepared.drop_cap->letter, prepared.drop_cap->size, prepared.left,
                                 y_ + 2 * prepared.advance + prepared.size});
    }
    Placed placed = lines_.set_line(prepared, j);

    page_.bare_only = page_.bare_only && block.bare;
    if (block.style == BlockStyle::heading1 && page_.lines.empty()) {
      page_.opens_chapter = true;
    }
    page_.lines.push_back({std::move(placed), y_});
    if (j == 0 && !block.marker.empty()) {
      page_.lines.push_back({lines_.marker_line(prepared), y_});
    }
    y_ += prepared.advance;
  }

  const float content_width_;
  const float content_height_;
  const LineBreaker lines_;
  const std::function<void(Page)>& take_page_;
  Page page_;
  std::size_t pages_before_ = 0;  // handed on before the current one
  float y_ = 0;
};

}  // namespace

std::vector<Page> lay_out_pages(const PdfSpec& spec, const Metrics& metrics) {
  std::vector<Page> pages;
  lay_out_pages(spec, metrics, [&pages](Page page) { pages.push_back(std::move(page)); });
  return pages;
}

void lay_out_pages(const PdfSpec& spec, const Metrics& metrics, const std::function<void(Page)>& take_page) {
  PageFiller filler(spec, metrics, take_page);
  // Each block is prepared one step ahead, so that a heading can see the block it keeps with.
  std::optional<PreparedBlock> next;
  if (!spec.blocks.empty()) {
    next = filler.prepare(spec.blocks.front());
  }
  for (std::size_t index = 0; index < spec.blocks.size(); ++index) {
    const PreparedBlock current = std::move(*next);
    next.reset();
    if (index + 1 < spec.blocks.size()) {
      next = filler.prepare(spec.blocks[index + 1]);
    }
    filler.place(current, next ? &*next : nullptr);
  }
  filler.finish();
}

}  // namespace fabulanos
