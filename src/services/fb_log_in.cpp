/*
 * Sends requests to the social service and puts the answers into the scene. Initialisation and a
 * finished login both lead to DealWithFbMenus, which asks for the name and picture if the player
 * is logged in. Answers come through callbacks that find the component again by a Ref, and methods
 * fetch the service anew through social(), which can return null. Logging out is a sequence that
 * waits over frames before it clears what was shown.
 */
#include "services/fb_log_in.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/services/picture.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace vw {

VW_COMPONENT(FBLogIn) {
    using F = FBLogIn;
    t.field("FB_userName", &F::FB_userName);
    t.field("FB_useerDp", &F::FB_useerDp);
    t.field("friendsTextTemplate", &F::friendsTextTemplate);
    t.field("GetFriendsPos", &F::GetFriendsPos);
    t.op("FBLogin", &F::FBLogin);
    t.op("CallLogout", &F::CallLogout);
    t.op("GetFriendsPlayingThisGame", &F::GetFriendsPlayingThisGame);
    t.op("FacebookSharefeed", &F::FacebookSharefeed);
}

namespace {

constexpr const char* kNamePath = "/me?fields=first_name";
constexpr const char* kPicturePath = "/me/picture?type=square&height=128&width=128";
constexpr const char* kFriendsPath = "/me/friends";
// The same side as the width and height asked for in kPicturePath; change them together.
constexpr int kPictureSide = 128;

// A callback that runs only while the component is alive: the service may answer after
// the scene that asked has gone.
template <class F>
auto guarded(FBLogIn* self, F f) {
    // The component is handed to f as an argument when the answer comes, so f itself need not
    // capture it.
    return [ref = Ref<FBLogIn>(self), f](const SocialResult& r) {
        if (FBLogIn* c = ref.get()) f(*c, r);
    };
}

}  // namespace

// Logs the missing service itself, so callers only have to test for null and leave.
Social* FBLogIn::social() {
    ServiceHub* hub = ServiceHub::of(engine());
    if (!hub) engine().log().error(cat(game_object().path(), "/FBLogIn: no social service"));
    return hub ? &hub->social() : nullptr;
}

void FBLogIn::awake() {
    Social* s = social();
    if (!s) return;
    Ref<FBLogIn> self(this);
    auto hide = [self](bool shown) {
        if (FBLogIn* c = self.get()) c->OnHideUnity(shown);
    };
    // Completion runs SetInit, so a player who is already logged in gets their name and picture
    // without pressing the login button.
    s->init(
        [self] {
            if (FBLogIn* c = self.get()) c->SetInit();
        },
        hide);
    // The service may be ready by the time init returns; then the second init below is not needed.
    if (s->is_initialized()) {
        s->activate_app();
        return;
    }
    // Asked again, as the service may not have been ready for the first call; this time
    // the completion only records the activation.
    s->init(
        [self] {
            FBLogIn* c = self.get();
            // This runs at some later time, so the service is looked up again instead of keeping
            // s.
            Social* again = c ? c->social() : nullptr;
            if (!again) return;
            if (again->is_initialized())
                again->activate_app();
            else
                c->engine().log().error("Couldn't initialize");
        },
        hide);
}

void FBLogIn::write_login_state(bool logged_in) {
    engine().log().info(logged_in ? "Facebook is Login!" : "Facebook is not Logged in!");
}

void FBLogIn::SetInit() {
    Social* s = social();
    const bool in = s && s->is_logged_in();
    write_login_state(in);
    DealWithFbMenus(in);
}

void FBLogIn::OnHideUnity(bool isGameShown) {
    // Writes the scale outright: 0 while the game is hidden, 1 when it is shown, whatever it was
    // before.
    engine().time().set_time_scale(isGameShown ? 1.0f : 0.0f);
}

void FBLogIn::DealWithFbMenus(bool isLoggedIn) {
    Social* s = social();
    if (!isLoggedIn || !s) return;
    // Two separate requests: the answers may come in either order, and one failing does not hold
    // back the other.
    s->graph_get(kNamePath,
                 guarded(this, [](FBLogIn& c, const SocialResult& r) { c.DisplayUsername(r); }));
    s->graph_get(kPicturePath,
                 guarded(this, [](FBLogIn& c, const SocialResult& r) { c.DisplayProfilePic(r); }));
}

void FBLogIn::FBLogin() {
    if (Social* s = social())
        s->log_in_with_read_permissions(
            {"public_profile", "user_friends"},
            guarded(this, [](FBLogIn& c, const SocialResult& r) { c.AuthCallBack(r); }));
}

void FBLogIn::AuthCallBack(const SocialResult& result) {
    if (result.has_error()) {
        engine().log().info(result.error);
        return;
    }
    Social* s = social();
    // An answer without an error is not taken as a login; the service's own state decides.
    const bool in = s && s->is_logged_in();
    write_login_state(in);
    DealWithFbMenus(in);
}

void FBLogIn::DisplayUsername(const SocialResult& result) {
    if (result.has_error()) {
        engine().log().info(result.error);
        return;
    }
    const std::optional<JsonValue> name = result.result.get("first_name");
    // A name that is missing, null or not text shows as empty text.
    std::string text = name && name->is_string() ? name->as_string() : std::string();
    if (Text* t = FB_userName.get()) t->text = text;
    engine().log().info(text);
}

void FBLogIn::DisplayProfilePic(const SocialResult& result) {
    // The texture decides, not has_error(), so an answer with neither a picture nor an error also
    // stops here.
    if (!result.texture) {
        engine().log().info(result.error);
        return;
    }
    engine().log().info("Profile Pic");
    ServiceHub* hub = ServiceHub::of(engine());
    Image* img = FB_useerDp.get();
    if (!hub || !img) return;
    Picture area = crop_picture(*result.texture, 0, 0, kPictureSide, kPictureSide);
    Asset sprite;
    std::string error;
    // The image is changed only after this succeeds, so a failure leaves the picture that was
    // there.
    if (!picture_sprite(area, hub->picture_dir(), sprite, error)) {
        engine().log().error(cat(game_object().path(), "/FBLogIn: profile picture: ", error));
        return;
    }
    img->sprite = sprite;
}

// Starts the waiting part as a sequence, so the button's operation does not block the frame.
void FBLogIn::CallLogout() {
    start_sequence("FBLogout", FBLogout());
}

Sequence FBLogIn::FBLogout() {
    Social* s = social();
    if (!s) co_return;
    s->log_out();
    // log_out may take effect later, so the state is asked once a frame until the service reports
    // the player logged out.
    while (s->is_logged_in()) {
        engine().log().info("Logging Out");
        co_await next_frame();
        // Fetched again after each wait, as the pointer from the previous frame is not relied on.
        s = social();
        if (!s) co_return;
    }
    engine().log().info("Logout Successful");
    // Reached only once the logout is confirmed; until then the name and picture stay up.
    if (Image* img = FB_useerDp.get()) img->sprite = Asset{};
    if (Text* t = FB_userName.get()) t->text.clear();
}

void FBLogIn::GetFriendsPlayingThisGame() {
    if (Social* s = social())
        s->graph_get(kFriendsPath,
                     guarded(this, [](FBLogIn& c, const SocialResult& r) { c.OnFriends(r); }));
}

void FBLogIn::OnFriends(const SocialResult& result) {
    Engine& e = engine();
    // Logged ahead of the error check, so the raw text of a failed answer is in the log too.
    e.log().info(cat("the raw", result.raw_result));
    if (result.has_error()) {
        e.log().info(result.error);
        return;
    }
    // The raw text as it came: an answer from outside the game, read with the service's
    // bounded reader and walked without trusting its shape.
    JsonValue answer;
    std::string error;
    if (!parse_json(result.raw_result, answer, error)) {
        e.log().error(cat(game_object().path(), "/FBLogIn: friends answer: ", error));
        return;
    }
    // For {"data": [{"name": "A"}, {"id": 7}]} the list gets one entry reading A; the second item
    // has no name and is skipped.
    const std::optional<JsonValue> data = answer.get("data");
    if (!data || !data->is_array()) {
        e.log().error(cat(game_object().path(), "/FBLogIn: friends answer has no \"data\" list"));
        return;
    }
    GameObject* parent = GetFriendsPos.get();
    for (const JsonValue& friend_ : data->items()) {
        const std::optional<JsonValue> name = friend_.get("name");
        if (!name || !name->is_string()) continue;
        // Under the list with the template's own local placement, wherever the list is.
        GameObject* entry =
            friendsTextTemplate ? e.instantiate(friendsTextTemplate, parent) : nullptr;
        // Ends the loop instead of skipping, as each further friend would fail and log the same
        // error.
        if (!entry) {
            e.log().error(cat(game_object().path(), "/FBLogIn: no friendsTextTemplate"));
            return;
        }
        if (Text* t = entry->get_component<Text>()) t->text = name->as_string();
    }
}

void FBLogIn::FacebookSharefeed() {
    Social* s = social();
    ServiceHub* hub = ServiceHub::of(engine());
    if (!s || !hub) return;
    s->share_link(hub->config().social.share,
                  guarded(this, [](FBLogIn& c, const SocialResult& r) { c.ShareCallback(r); }));
}

void FBLogIn::ShareCallback(const SocialResult& result) {
    engine().log().info("ShareCallback");
    SpentCoins(2, "sharelink");
    if (result.has_error())
        engine().log().error(result.error);
    else
        engine().log().info(result.raw_result);
}

// Only sends an app event to the service; the player's stored coins are not touched here.
void FBLogIn::SpentCoins(int coins, std::string_view item) {
    if (Social* s = social())
        s->log_app_event("fb_mobile_spent_credits", static_cast<float>(coins),
                         {{"fb_content_id", std::string(item)}});
}

}  // namespace vw
