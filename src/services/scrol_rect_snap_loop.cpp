/*
 * Builds one carousel page per shown title and moves the strip so that the chosen page comes to
 * the centre. on_enable fills the pages, then calls StartIn, which sizes the distance arrays that
 * update indexes. Each update measures the pages against the centre, wraps and fades them, settles
 * minButtonNum, and eases the strip toward that page. The paging and drag calls just set
 * minButtonNum and flags, which the next update acts on.
 */
#include "services/scrol_rect_snap_loop.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "services/cross_promo_item.hpp"
#include "services/cross_promotion_data_base.hpp"
#include "services/show_cross_prom_int.hpp"
#include "state/profile_keys.hpp"

namespace vw {

VW_COMPONENT(ScrolRectSnapLoop) {
    using S = ScrolRectSnapLoop;
    t.field("CrossPromoData", &S::CrossPromoData);
    t.field("AdItem", &S::AdItem);
    t.field("Panel", &S::Panel);
    t.field("Page", &S::Page).state();
    t.field("PageIndicators", &S::PageIndicators);
    t.field("IndicatorHolder", &S::IndicatorHolder);
    t.field("indicator", &S::indicator);
    t.field("centre", &S::centre);
    t.field("startPage", &S::startPage).state();
    t.field("distance", &S::distance).state();
    t.field("distReposition", &S::distReposition).state();
    t.field("isdraging", &S::isdraging).state();
    t.field("_pageDistance", &S::_pageDistance).state();
    t.field("minButtonNum", &S::minButtonNum).state();
    t.field("_pageLength", &S::_pageLength).state();
    t.field("_pagewidth", &S::_pagewidth).state();
    t.field("_pageHeight", &S::_pageHeight).state();
    t.field("space", &S::space);
    t.field("MessageSent", &S::MessageSent).state();
    t.field("LerpSpeed", &S::LerpSpeed);
    t.field("TargetNearestBtn", &S::TargetNearestBtn);
    t.field("FullScreenAd", &S::FullScreenAd);
    t.field("CloseBtn", &S::CloseBtn);
    t.field("loopValue", &S::loopValue);
    t.op("Next", &S::Next);
    t.op("Pre", &S::Pre);
    t.op("GotoBtn", &S::GotoBtn);
    t.op("BeginDrag", &S::BeginDrag);
    t.op("EndDrag", &S::EndDrag);
    t.op("ClickOnInstalBtn", &S::ClickOnInstalBtn);
    t.op("CloseFulScreenAd", &S::CloseFulScreenAd);
}

namespace {

constexpr float kNormalLoop = 1500;
constexpr float kDotSpacing = 28;  // canvas units between indicator dots
constexpr double kCloseButtonSeconds = 2;

// The rect's size as laid out, or, before the first layout, as its fixed size says.
Vec2 rect_size(const RectLayout& r) {
    if (r.rect().w > 0 || r.rect().h > 0) return r.size();
    return r.size_delta;
}

void set_x(Transform& t, float x) {
    Vec3 p = t.local_position();
    p.x = x;
    t.set_local_position(p);
}

}  // namespace

// populate must run before StartIn, which gives up when there are no pages. Enabling again keeps
// the pages already built, but hides the close button and restarts its wait.
void ScrolRectSnapLoop::on_enable() {
    if (GameObject* b = CloseBtn.get()) b->set_active(false);
    populate();
    StartIn();
    start_sequence("CloseFulScreenAd", close_button_timer());
}

Sequence ScrolRectSnapLoop::close_button_timer() {
    co_await wait_realtime(kCloseButtonSeconds);
    CloseFulScreenAd();
}

// Closes nothing: it shows the close button in the full-screen form and hides it in the other.
void ScrolRectSnapLoop::CloseFulScreenAd() {
    if (GameObject* b = CloseBtn.get()) b->set_active(FullScreenAd);
}

void ScrolRectSnapLoop::populate() {
    // Pages are built once per component. If an earlier enable stopped for want of a Panel or
    // data, Page is still empty and the next enable tries again.
    if (!Page.empty()) return;
    RectLayout* panel = Panel.get();
    const CrossPromotionDataBase* data = CrossPromoData.get();
    if (!panel || !data) {
        engine().log().error(
            cat(game_object().path(), "/ScrolRectSnapLoop: needs a Panel and CrossPromoData"));
        return;
    }
    if (FullScreenAd) {
        // Without a promotion holder the panel keeps its own size, and the full-screen form is
        // laid out from that.
        if (ShowCrossPromInt* holder = ShowCrossPromInt::Instance(engine())) {
            panel->anchor_min = panel->anchor_max = {0.5f, 0.5f};
            panel->size_delta = holder->_cScale;
        }
        // A panel 1080 wide wraps its pages beyond 3240. Either branch overwrites the loopValue
        // set on the component.
        loopValue = rect_size(*panel).x * 3;
    } else {
        loopValue = kNormalLoop;
    }
    const Vec2 size = rect_size(*panel);
    // Fractions are dropped, so a width of 412.7 becomes 412; page size and page spacing both use
    // the whole number.
    _pagewidth = static_cast<int>(size.x);
    _pageHeight = static_cast<int>(size.y);
    int k = 0;
    for (const AppDetail& app : data->AppList) {
        // k advances for shown titles only, so a filtered title leaves no gap in the strip.
        if (!data->shows(app)) continue;
        make_page(app, k);
        ++k;
    }
    // The dots in a row, centred under the strip.
    const float n = float(PageIndicators.size());
    // Three dots land at x = -28, 0 and 28; two land at -14 and 14.
    for (std::size_t i = 0; i < PageIndicators.size(); ++i)
        if (RectLayout* dot = PageIndicators[i].get())
            dot->transform().set_local_position({(float(i) - (n - 1) / 2) * kDotSpacing, 0, 0});
}

void ScrolRectSnapLoop::make_page(const AppDetail& app, int k) {
    Engine& e = engine();
    if (GameObject* dot =
            indicator ? e.instantiate(indicator,
                                      IndicatorHolder ? &IndicatorHolder->game_object() : nullptr)
                      : nullptr)
        PageIndicators.push_back(Ref<RectLayout>(dot->get_component<RectLayout>()));
    // Panel is used unchecked because populate has already tested it.
    GameObject* page = AdItem ? e.instantiate(AdItem, &Panel->game_object()) : nullptr;
    RectLayout* r = page ? page->get_component<RectLayout>() : nullptr;
    if (!r) {
        engine().log().error(cat(game_object().path(),
                                 "/ScrolRectSnapLoop: AdItem makes no page with a RectLayout"));
        // An instance that cannot be laid out is removed again, so it does not linger on the strip
        // outside Page.
        if (page) e.destroy(*page);
        return;
    }
    Page.push_back(Ref<RectLayout>(r));
    r->anchor_min = r->anchor_max = {0.5f, 0.5f};
    r->pivot = {0.5f, 0.5f};
    r->anchored_position = {};
    r->size_delta = {float(_pagewidth), float(_pageHeight)};
    // With space 5 and a width of 400, the pages start at x = 0, 405, 810 and so on.
    page->transform().set_local_position({float(k * (space + _pagewidth)), 0, 0});
    if (CrossPromoItem* item = page->get_component<CrossPromoItem>()) {
        if (Text* t = item->Appname.get()) t->text = app.AppName;
        item->AppPackage = app.AppPackage;
        if (Image* img = item->AdImag.get()) img->sprite = app.AdImag;
        if (Button* b = item->DownloadAppbtn.get()) {
            ButtonBinding bind;
            bind.target = Ref<GameObject>(&game_object());
            // The press is bound by name to the op registered at the top, so the two spellings
            // must stay the same.
            bind.calls = "ScrolRectSnapLoop.ClickOnInstalBtn";
            b->on_click.push_back(std::move(bind));
        }
    }
}

void ScrolRectSnapLoop::StartIn() {
    if (Page.empty() || !Panel) return;
    _pageLength = static_cast<int>(Page.size());
    // Both arrays run parallel to Page; update writes them by page index and relies on their
    // having its length.
    distance.assign(Page.size(), 0);
    distReposition.assign(Page.size(), 0);
    // With a single page the spacing stays at its initial 0, so a wrap in update moves that page
    // by nothing.
    if (Page.size() >= 2 && Page[0] && Page[1])
        _pageDistance = static_cast<int>(std::fabs(Page[1]->transform().local_position().x -
                                                   Page[0]->transform().local_position().x));
    startPage = engine().prefs().get_int(profile::START);
    // The strip moves opposite to the page it shows: at a step of 405, page 2 puts it at x = -810.
    // minButtonNum is not set here; update picks the nearest page while TargetNearestBtn is on.
    set_x(Panel->transform(), float(-startPage * (space + _pagewidth)));
    engine().log().info("loadedad");
}

void ScrolRectSnapLoop::update() {
    if (Page.empty() || !Panel || !centre || _pageLength != int(Page.size())) return;
    const float centre_x = centre->transform().position().x;
    // The length of the whole loop: 4 pages spaced 405 apart give 1620. Shifting a page by this
    // much carries it from one end of the row to the other with the spacing kept.
    const float wrap = float(_pageLength) * float(_pageDistance);
    for (std::size_t i = 0; i < Page.size(); ++i) {
        RectLayout* page = Page[i].get();
        if (!page) continue;
        distReposition[i] = centre_x - page->transform().position().x;
        distance[i] = std::fabs(distReposition[i]);
        Transform& t = page->transform();
        // A positive offset means the page lies left of the centre, so it moves to the right end,
        // and the reverse below. The stored distances keep their values from before the wrap until
        // the next frame.
        if (distReposition[i] > loopValue)
            set_x(t, t.local_position().x + wrap);
        else if (distReposition[i] < -loopValue)
            set_x(t, t.local_position().x - wrap);
        // The UI does not clip: pages fade out as they leave the centre, so only the
        // current one (and its neighbour while scrolling) shows and takes presses.
        if (_pagewidth > 0) {
            // At a width of 400, a page 100 off the centre gets alpha 0.75, and one 400 or more
            // away gets 0.
            float alpha = std::clamp(1 - distance[i] / float(_pagewidth), 0.0f, 1.0f);
            if (page->alpha != alpha) page->alpha = alpha;
        }
    }
    // Next, Pre and GotoBtn turn this off. Otherwise the page still nearest the centre would take
    // the choice back before the strip had moved.
    if (TargetNearestBtn) {
        // Ties go to the highest page index.
        for (int i = 0; i < _pageLength; ++i)
            if (distance[i] <= distance[minButtonNum]) minButtonNum = i;
    }
    minButtonNum = std::clamp(minButtonNum, 0, _pageLength - 1);
    // A page at local x 810 is centred by a strip at -810. Reading the page's present position
    // makes the target follow a wrap. During a drag the strip is left alone, so the easing does
    // not pull against it.
    if (!isdraging && Page[minButtonNum])
        LerpTobtn(-Page[minButtonNum]->transform().local_position().x);
    SetPageSelection(minButtonNum);
    // Stored on each update, so StartIn can open at this page next time.
    engine().prefs().set_int(profile::START, minButtonNum);
}

void ScrolRectSnapLoop::LerpTobtn(float target) {
    Transform& strip = Panel->transform();
    const float from = strip.local_position().x;
    // Real frame time: the carousel moves on while it holds the game's time (full-screen)
    // or the game is paused under it.
    const float t = std::clamp(engine().time().unscaled_delta_time() * LerpSpeed, 0.0f, 1.0f);
    float x = from + (target - from) * t;
    // Proportional steps shrink as they near the target, so the last 5 units are taken at once.
    if (std::fabs(target - x) < 5) x = target;
    // Runs once per move, when x and the target agree in magnitude to within 1 unit; MessageSent
    // then blocks it until a paging call or a new drag clears it.
    if (std::fabs(x) >= std::fabs(target) - 1 && std::fabs(x) <= std::fabs(target) + 1 &&
        !MessageSent) {
        MessageSent = true;
        SetPageSelection(minButtonNum);
    }
    set_x(strip, x);
}

// Dot i stands for page i, and dots without an Image are skipped. A dot takes its picture's size
// only if the sprite lookup finds one; update repeats this call, so a lookup that succeeds later
// still sets the size.
void ScrolRectSnapLoop::SetPageSelection(int page) {
    const CrossPromotionDataBase* data = CrossPromoData.get();
    UiSystem* ui = engine().system<UiSystem>();
    if (!data) return;
    for (std::size_t i = 0; i < PageIndicators.size(); ++i) {
        RectLayout* dot = PageIndicators[i].get();
        Image* img = dot ? dot->game_object().get_component<Image>() : nullptr;
        if (!img) continue;
        const Asset& want = int(i) == page ? data->Selected : data->Unselected;
        if (!(img->sprite == want)) img->sprite = want;
        if (const UiImage* pic = ui ? ui->sprites().get(want) : nullptr)
            dot->size_delta = {float(pic->width), float(pic->height)};
    }
}

void ScrolRectSnapLoop::Next() {
    TargetNearestBtn = false;
    MessageSent = false;
    // Steps past the last page to the first: with 4 pages, 3 becomes 0.
    minButtonNum = minButtonNum + 1 >= _pageLength ? 0 : minButtonNum + 1;
}

// Only advances the carousel; no store page is opened from here.
void ScrolRectSnapLoop::ClickOnInstalBtn() {
    Next();
}

void ScrolRectSnapLoop::Pre() {
    // With 4 pages, 0 becomes 3. The max keeps the index at 0 instead of -1 when there are no
    // pages.
    minButtonNum = minButtonNum - 1 < 0 ? std::max(0, _pageLength - 1) : minButtonNum - 1;
    TargetNearestBtn = false;
    MessageSent = false;
}

void ScrolRectSnapLoop::GotoBtn(int index) {
    // A bound index past the pages would point the strip at nothing.
    if (index < 0 || index >= _pageLength) {
        engine().log().error(
            cat(game_object().path(), "/ScrolRectSnapLoop.GotoBtn: no page ", index));
        return;
    }
    minButtonNum = index;
    TargetNearestBtn = false;
    MessageSent = false;
}

void ScrolRectSnapLoop::BeginDrag() {
    MessageSent = false;
    isdraging = true;
    // Lets minButtonNum follow the strip during the drag. It stays on after EndDrag, so the strip
    // then settles on the page nearest to where it was let go.
    TargetNearestBtn = true;
}

void ScrolRectSnapLoop::EndDrag() {
    isdraging = false;
}

}  // namespace vw
