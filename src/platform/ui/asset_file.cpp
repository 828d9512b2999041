/*
 * Joins the data folder and the asset path, so "data", "ui/coin" and ".png" give
 * "data/ui/coin.png"; the extended name is returned without checking that it exists.
 */
#include "platform/ui/asset_file.hpp"

#include <filesystem>
#include <system_error>

namespace vw {

std::string asset_file(std::string_view data_dir, std::string_view path,
                       std::string_view extension) {
    std::string file = !path.empty() && path.front() == '/'
                           ? std::string(path)
                           : std::string(data_dir) + "/" + std::string(path);
    // With an error code, a failed lookup counts as no file instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    return file + std::string(extension);
}

}  // namespace vw
