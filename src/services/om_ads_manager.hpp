#pragma once
// The game's one contact with the ad mediation. It lives for the whole run of the
// application (a second manager that a later scene brings removes itself), initialises the
// mediation with fixed privacy settings, shows the banners, interstitials, rewarded videos,
// promotion ads and splash ads, pays 50 coins for every reward a rewarded video reports,
// and shows a splash ad whenever the application comes back from the background on its
// own rather than from one of the game's own full-screen ads. While a full-screen ad
// (interstitial, rewarded video, splash) covers the game, game time stands still.
//
// The menus reach it by its named operations on the object "AdsManager" (or through
// Instance): "ShowInterstitial", "ShowRewardedVideo", and the rest registered below.
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/time.hpp"
#include "platform/services/ads.hpp"

namespace vw {

class AdMediation;

class OM_AdsManager : public Component, public AdListener {
  public:
    static OM_AdsManager* Instance(Engine& engine);

    // The application key comes from the services' settings and is no field: fields go
    // into dumps, and the key is kept out of every file the game writes.
    std::string appKey;
    // Placements; left empty in the scene, they take the services' settings.
    std::string bannerPlacementId;
    std::string MedRectBannerId;
    std::string splashPlacementId;
    // Set when the game itself opens a full-screen ad; cleared on the next resume.
    bool AdisOpened = false;
    // Optional cover shown during the second before an interstitial.
    Ref<GameObject> LoadingCanvas;

    void ShowInterstitial();
    void ShowInt();
    void ShowRewardedVideo();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void LoadRectBanner();
    void ShowMRectBanner();
    void HideMRectBanner();
    void ShowCrossPromotion();
    void HideCrossPromotion();
    void LoadSplash();
    void ShowSplash();
    void InitSdk();
    void AddEvent();

    // The mediation's events that do something.
    void OnInitSuccess();
    void OnInitError();
    void RewardedVideoAdRewardedEvent();
    void SplashAdClosedEvent();

    void awake() override;
    void start() override;
    void on_application_pause(bool paused) override;
    void on_destroy() override;

    // AdListener; every other event is received and ignored.
    void on_init_success() override { OnInitSuccess(); }
    void on_init_error(std::string_view) override { OnInitError(); }
    void on_rewarded_video_rewarded() override { RewardedVideoAdRewardedEvent(); }
    void on_splash_closed(std::string_view) override {
        cover_game(Cover::splash, false);
        SplashAdClosedEvent();
    }
    void on_splash_show_failed(std::string_view, std::string_view) override {
        cover_game(Cover::splash, false);
    }
    void on_interstitial_closed() override { cover_game(Cover::interstitial, false); }
    void on_interstitial_show_failed(std::string_view) override {
        cover_game(Cover::interstitial, false);
    }
    void on_rewarded_video_closed() override { cover_game(Cover::rewarded_video, false); }
    void on_rewarded_video_show_failed(std::string_view) override {
        cover_game(Cover::rewarded_video, false);
    }

  private:
    // Null without services (a bare test engine); logged once.
    AdMediation* sdk();
    void show_loading_canvas(bool on);
    // Holds game time from the moment an ad is shown (the ad is on screen before its
    // "opened" event arrives) until it closes or fails to show. One hold per kind, so that
    // one ad refused while another shows does not let time run under the one showing.
    enum class Cover { interstitial, rewarded_video, splash, count };
    void cover_game(Cover kind, bool on);

    bool duplicate_ = false;
    bool subscribed_ = false;
    bool missing_logged_ = false;
    TimeHold covers_[static_cast<int>(Cover::count)];
};

}  // namespace vw
