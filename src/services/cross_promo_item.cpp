/*
 * Binds the page's install button to the component's own operation when it starts, so a click
 * opens the store page of AppPackage.
 */
#include "services/cross_promo_item.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "services/store_links.hpp"

namespace vw {

VW_COMPONENT(CrossPromoItem) {
    using C = CrossPromoItem;
    t.field("Appname", &C::Appname);
    t.field("AppPackage", &C::AppPackage);
    t.field("AdImag", &C::AdImag);
    t.field("DownloadAppbtn", &C::DownloadAppbtn);
    t.op("DownLoadNow", &C::DownLoadNow);
}

void CrossPromoItem::start() {
    if (Button* b = DownloadAppbtn.get()) {
        ButtonBinding bind;
        bind.target = Ref<GameObject>(&game_object());
        // Text, not a function pointer: it has to match the component's name and the operation
        // registered above.
        bind.calls = "CrossPromoItem.DownLoadNow";
        b->on_click.push_back(std::move(bind));
    }
}

void CrossPromoItem::DownLoadNow() {
    // LikeGame passes an empty id to get this game's own page, so an empty one must stop here.
    if (AppPackage.empty()) {
        engine().log().error(cat(game_object().path(), "/CrossPromoItem: no package id to open"));
        return;
    }
    open_details_page(engine(), AppPackage, cat(game_object().path(), "/CrossPromoItem"));
}

}  // namespace vw
