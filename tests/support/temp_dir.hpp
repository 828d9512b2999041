#pragma once
// A scratch folder for one test: a fresh, uniquely named folder under the temporary directory
// ($TMPDIR or /tmp), removed with everything in it when the object goes. Unique because tests
// run at once, and two runs of the suite on one machine, must never share a file.
#include <string>
#include <string_view>

namespace vw::test {

class TempDir {
  public:
    // `prefix` starts the folder's name, so a left-over folder says which test made it.
    explicit TempDir(std::string_view prefix = "vw");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

  private:
    std::string path_;
};

}  // namespace vw::test
