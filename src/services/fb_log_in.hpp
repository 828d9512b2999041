#pragma once
// Facebook login through the social service: logs the player in with read permissions and
// out again, shows their first name and profile picture once logged in, lists their
// friends as text entries, shares the game's link and reports an app event for every
// share. Game time stops while the service's own screens cover the game.
//
// FBLogin, CallLogout, GetFriendsPlayingThisGame and FacebookSharefeed are bound to the
// buttons of the scene that holds it.
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Image;
class Social;
class Text;
struct SocialResult;

class FBLogIn : public Component {
  public:
    Ref<Text> FB_userName;
    Ref<Image> FB_useerDp;
    Prefab friendsTextTemplate;  // one friend entry; its root carries a Text
    Ref<GameObject> GetFriendsPos;

    void FBLogin();
    void CallLogout();
    void GetFriendsPlayingThisGame();
    void FacebookSharefeed();
    void SpentCoins(int coins, std::string_view item);

    // The service's callbacks.
    void SetInit();
    void OnHideUnity(bool isGameShown);
    void AuthCallBack(const SocialResult& result);
    void DisplayUsername(const SocialResult& result);
    void DisplayProfilePic(const SocialResult& result);
    void ShareCallback(const SocialResult& result);
    void DealWithFbMenus(bool isLoggedIn);
    void OnFriends(const SocialResult& result);
    Sequence FBLogout();

    void awake() override;

  private:
    Social* social();
    void write_login_state(bool logged_in);
};

}  // namespace vw
