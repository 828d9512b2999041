#pragma once
// What the interface's buttons reach in the folders above it: the run being played, the
// arena's intro and the garage's turntable. Those folders implement these on their
// components; the interface finds them on the scene's objects by these types, so a change
// on either side is the compiler's to catch.
namespace vw {

// The run on the player's vehicle.
class PlayerRun {
  public:
    virtual bool run_over() const = 0;
    // Credits what the run has earned so far and ends it there, so that nothing the run
    // does afterwards scores or pays a second time.
    virtual void credit_and_end() = 0;

  protected:
    ~PlayerRun() = default;
};

// The arena's handler: starts the match at once.
class IntroSkip {
  public:
    virtual void SkipIntro() = 0;

  protected:
    ~IntroSkip() = default;
};

// The garage's turntable: shows the vehicle the player would start in for the chosen mode.
class ShowroomPreview {
  public:
    virtual void ShowChoice() = 0;

  protected:
    ~ShowroomPreview() = default;
};

}  // namespace vw
