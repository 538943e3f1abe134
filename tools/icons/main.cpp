// Draws the package's icons from the application's picture: the bundle icons the application
// configuration names, and the sizes a Linux desktop looks for in the hicolor theme.
//
//   fabulanos_icon_generator <host build folder>
//
// The bundle icons land at their configured paths under the folder; the theme's icons under
// icons/hicolor/<size>x<size>/apps/ and icons/hicolor/scalable/apps/, named after the identifier.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>

#include "config/application_configuration.hpp"
#include "config/window_icon.hpp"
#include "tools/icons/icon_files.hpp"

namespace {

namespace fs = std::filesystem;
using fabulanos::Bytes;

constexpr int theme_sizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

class Pictures {
 public:
  const Bytes& png(int size) {
    auto found = by_size_.find(size);
    if (found == by_size_.end()) {
      found = by_size_.emplace(size, fabulanos::png_file(fabulanos::draw_window_icon(size))).first;
    }
    return found->second;
  }

 private:
  std::map<int, Bytes> by_size_;
};

Bytes ico(Pictures& pictures) {
  std::vector<std::pair<int, Bytes>> images;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) images.emplace_back(size, pictures.png(size));
  return fabulanos::ico_file(images);
}

// The PNG element types of the format: their pixel sizes, "@2x" ones included.
Bytes icns(Pictures& pictures) {
  const std::vector<std::pair<const char*, int>> types = {{"icp4", 16},  {"icp5", 32},  {"icp6", 64},   {"ic07", 128},
                                                          {"ic08", 256}, {"ic09", 512}, {"ic10", 1024}, {"ic11", 32},
                                                          {"ic12", 64},  {"ic13", 256}, {"ic14", 512}};
  std::vector<fabulanos::IcnsElement> elements;
  elements.reserve(types.size());
  for (const auto& [type, size] : types) {
    elements.push_back({.type = {type[0], type[1], type[2], type[3]}, .png = pictures.png(size)});
  }
  return fabulanos::icns_file(elements);
}

// "<w>x<h>.png" is the picture at that size, "<w>x<h>@2x.png" at twice that size.
Bytes bundle_icon(const std::string& path, Pictures& pictures) {
  const std::string name = fs::path(path).filename().string();
  std::smatch match;
  if (std::regex_match(name, match, std::regex(R"((\d+)x(\d+)(@2x)?\.png)")) && match[1] == match[2]) {
    return pictures.png(std::stoi(match[1]) * (match[3].matched ? 2 : 1));
  }
  if (name.ends_with(".ico")) return ico(pictures);
  if (name.ends_with(".icns")) return icns(pictures);
  throw std::runtime_error("no picture is known for the bundle icon " + path);
}

void write_file(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

void write_file(const fs::path& path, const Bytes& content) {
  write_file(path, std::string(content.begin(), content.end()));
}

void run(const fs::path& host_folder) {
  const fabulanos::ApplicationConfiguration configuration = fabulanos::application_configuration();
  Pictures pictures;
  for (const std::string& path : configuration.bundle_icons) {
    write_file(host_folder / path, bundle_icon(path, pictures));
  }
  const fs::path theme = host_folder / "icons" / "hicolor";
  const std::string file_name = configuration.identifier;
  for (const int size : theme_sizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    write_file(theme / folder / "apps" / (file_name + ".png"), pictures.png(size));
  }
  write_file(theme / "scalable" / "apps" / (file_name + ".svg"), fabulanos::window_icon_svg());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <host build folder>\n";
    return 2;
  }
  try {
    run(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << argv[0] << ": " << error.what() << '\n';
    return EXIT_FAILURE;
  }
  return 0;
}
