// Answers from the social network, all the way through: the service's bounded JSON reader,
// the account file reader, and the login component's handlers for the friends answer and
// the name answer, which build user-interface entries from what they read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/host.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/json_answer.hpp"
#include "platform/services/local_social.hpp"
#include "platform/services/social.hpp"
#include "services/fb_log_in.hpp"

namespace {

// One quiet game for every input: building a host per input would dwarf the parsing.
struct SocialGame {
    SocialGame() {
        vw::HostOptions o;
        o.quiet = true;
        host = std::make_unique<vw::Host>(o);
        vw::Engine& e = host->engine();
        panel = e.instantiate(e.load_template("Services/SocialPanel"));
        login = panel ? panel->get_component<vw::FBLogIn>() : nullptr;
        host->step();
    }
    std::unique_ptr<vw::Host> host;
    vw::GameObject* panel = nullptr;
    vw::FBLogIn* login = nullptr;
};

void walk(const vw::JsonValue& v, std::size_t& nodes) {
    ++nodes;
    for (const vw::JsonValue& i : v.items()) walk(i, nodes);
    for (const auto& m : v.members()) walk(m.second, nodes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SocialGame game;
    const std::string text(reinterpret_cast<const char*>(data), size);

    vw::JsonValue value;
    std::string error;
    if (vw::parse_json(text, value, error)) {
        std::size_t nodes = 0;
        walk(value, nodes);
    } else if (error.empty()) {
        __builtin_trap();  // a refusal must say why
    }

    vw::SocialAccount account;
    vw::parse_social_account(text, "fuzz", account, error);

    if (!game.login) __builtin_trap();
    vw::SocialResult answer;
    answer.raw_result = text;
    answer.result = value;
    game.login->OnFriends(answer);
    game.login->DisplayUsername(answer);

    // Entries made from this input go, so the list does not grow from input to input.
    vw::Engine& e = game.host->engine();
    if (game.login->GetFriendsPos)
        for (vw::Transform* child : game.login->GetFriendsPos->transform().children())
            e.destroy(child->game_object());
    game.host->step();
    return 0;
}
