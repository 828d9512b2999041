#pragma once
// One page of the promotion carousel: a title's caption, picture and install button. The
// button opens the title's store page.
#include <string>

#include "platform/core/component.hpp"

namespace vw {

class Button;
class Image;
class Text;

class CrossPromoItem : public Component {
  public:
    Ref<Text> Appname;
    std::string AppPackage;
    Ref<Image> AdImag;
    Ref<Button> DownloadAppbtn;

    void DownLoadNow();

    void start() override;
};

}  // namespace vw
