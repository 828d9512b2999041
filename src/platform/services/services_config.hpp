#pragma once
// The services' settings, from data/services.json: the ad account and placements, the
// store's address and ids, the shared link and its texts, the social account file and the
// leaderboard's boards. None of these values is written in code.
#include <string>
#include <vector>

#include "platform/services/social.hpp"

namespace vw {

struct AdSettings {
    std::string app_key;  // never logged
    std::string banner_placement, medium_rect_placement, splash_placement;
    double init_seconds = 0.5;      // from init() to its result
    double load_seconds = 1.0;      // from a load to ready
    double rewarded_seconds = 5.0;  // length of a rewarded video; the reward comes at its end
    // What the built-in screens say.
    std::string interstitial_title, rewarded_title, promotion_title, splash_title, banner_text,
        medium_rect_text, close_label;
};

struct StoreSettings {
    std::string address;       // "https://store.example"
    std::string package_id;    // this game's id on the store
    std::string developer_id;  // the maker's id on the store
};

struct SocialSettings {
    std::string account_file;     // under data/: the built-in service's account
    ShareContent share;           // the link the game shares
    double answer_seconds = 0.2;  // from a request to its answer
};

struct BoardSettings {
    std::string title;
    std::string profile_key;  // the int profile key that holds the best score
};

struct LeaderboardSettings {
    std::string title;
    std::vector<BoardSettings> boards;
};

// One achievement: earned once the int profile key holds at least `goal`.
struct Achievement {
    std::string title;
    std::string profile_key;
    int goal = 1;
};

struct AchievementSettings {
    std::string title = "ACHIEVEMENTS";
    std::vector<Achievement> list;
};

struct ServicesConfig {
    AdSettings ads;
    StoreSettings store;
    SocialSettings social;
    LeaderboardSettings leaderboard;
    AchievementSettings achievements;  // optional section
};

// False with `error` naming the file and the setting that is wrong.
bool load_services_config(const std::string& file, ServicesConfig& out, std::string& error);
bool parse_services_config(const std::string& text, const std::string& file_name,
                           ServicesConfig& out, std::string& error);

}  // namespace vw
