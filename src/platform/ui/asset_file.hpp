#pragma once
// The file behind an {"asset": path} of a picture or a font: the path under data/, with
// `extension` added when the path names no file as it is. An absolute path is taken as it
// is (tools and tests).
#include <string>
#include <string_view>

namespace vw {

std::string asset_file(std::string_view data_dir, std::string_view path,
                       std::string_view extension);

}  // namespace vw
