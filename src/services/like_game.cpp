/*
 * Forwards both menu operations to the shared store link functions, with the object's path as the
 * caller's name.
 */
#include "services/like_game.hpp"

#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "services/store_links.hpp"

namespace vw {

VW_COMPONENT(LikeGame) {
    t.op("rate", &LikeGame::rate);
    t.op("more", &LikeGame::more);
}

void LikeGame::rate() {
    // The empty package id asks for this game's own page.
    open_details_page(engine(), {}, cat(game_object().path(), "/LikeGame"));
}

void LikeGame::more() {
    open_developer_page(engine(), cat(game_object().path(), "/LikeGame"));
}

}  // namespace vw
