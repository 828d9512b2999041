#pragma once
// The promotion carousel: pages through the promoted titles horizontally, loops endlessly
// both ways, snaps to the page nearest the centre after a drag, remembers the last page
// (profile "START") and advances when an install button is pressed. In its full-screen
// form it is sized to the screen and shows its close button after two seconds.
//
// Positions are the pages' and the strip's transforms in canvas units: the strip (Panel)
// moves, the pages sit on it k x (space + page width) apart, and `centre` marks the point
// a page snaps to.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class CrossPromotionDataBase;
class RectLayout;

class ScrolRectSnapLoop : public Component {
  public:
    Ref<CrossPromotionDataBase> CrossPromoData;
    Prefab AdItem;  // page template, with a CrossPromoItem at its root
    Ref<RectLayout> Panel;
    std::vector<Ref<RectLayout>> Page;
    std::vector<Ref<RectLayout>> PageIndicators;
    Ref<RectLayout> IndicatorHolder;
    Prefab indicator;  // indicator-dot template, with an Image at its root
    Ref<RectLayout> centre;
    int startPage = 1;
    std::vector<float> distance;
    std::vector<float> distReposition;
    bool isdraging = false;
    int _pageDistance = 0;
    int minButtonNum = 0;
    int _pageLength = 0;
    int _pagewidth = 0;
    int _pageHeight = 0;
    int space = 5;
    bool MessageSent = false;
    float LerpSpeed = 1;  // fraction of the way to the target per second
    bool TargetNearestBtn = true;
    bool FullScreenAd = false;
    Ref<GameObject> CloseBtn;
    float loopValue = 0;  // canvas units from the centre beyond which a page wraps

    void Next();
    void Pre();
    void GotoBtn(int index);
    void BeginDrag();
    void EndDrag();
    void ClickOnInstalBtn();
    void CloseFulScreenAd();
    void populate();
    void StartIn();
    void LerpTobtn(float target);
    void SetPageSelection(int page);

    void on_enable() override;
    void update() override;

  private:
    void make_page(const struct AppDetail& app, int k);
    // Counts real seconds: the full-screen form holds game time while it shows.
    Sequence close_button_timer();
};

}  // namespace vw
