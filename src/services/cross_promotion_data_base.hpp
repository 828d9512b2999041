#pragma once
// The list of the maker's titles the carousel promotes, in display order. It sits on an
// object of its own template ("Services/CrossPromotionData") that carousels refer to, so
// the list is written once.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

struct AppDetail {
    std::string AppName;     // the caption
    std::string AppPackage;  // the store package id
    Asset AdImag;            // the picture
    bool ChildApp = false;
};

class CrossPromotionDataBase : public Component {
  public:
    // This game's own package id, never shown; left empty, the store settings' one.
    std::string currentAppPackageName;
    // When set, only entries marked ChildApp are shown.
    bool ChildApp = false;
    Asset Selected;    // indicator of the current page
    Asset Unselected;  // indicator of the other pages
    std::vector<AppDetail> AppList;

    // Whether the entry gets a page.
    bool shows(const AppDetail& app) const;
    // This game's package id: currentAppPackageName, or the store settings' one.
    std::string own_package() const;
};

}  // namespace vw
