/*
 * Accepts each backend call and plays nothing, so a caller holds a working object rather than
 * null; the reason given to make_silent_backend shows up only in description().
 */
#include "platform/audio/backend.hpp"

namespace vw {

namespace {

class SilentBackend final : public AudioBackend {
  public:
    explicit SilentBackend(std::string why) : why_(std::move(why)) {}
    std::string description() const override { return "silent (" + why_ + ")"; }
    std::uint32_t upload(const AudioClip&) override { return 0; }
    void release(std::uint32_t) override {}
    // Returns -1 whatever the clip; update and stop ignore their int argument, so handing it back
    // has no effect.
    int start(std::uint32_t, bool, float, const VoiceParams&) override { return -1; }
    void update(int, const VoiceParams&) override {}
    void stop(int) override {}
    void pause(bool) override {}

  private:
    std::string why_;
};

}  // namespace

std::unique_ptr<AudioBackend> make_silent_backend(std::string why) {
    return std::make_unique<SilentBackend>(std::move(why));
}

}  // namespace vw
