// The settings buttons of the options and graphics panels, as the game ships them: steering
// scheme, lens flares, quality level and the frame-rate meter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frame_view.hpp"
#include "platform/render/light.hpp"
#include "platform/render/light_set.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_layout.hpp"
#include "platform/ui/ui_system.hpp"
#include "support/test_world.hpp"
#include "ui/fps_display.hpp"
#include "ui/gui_controller.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {
namespace {

using test::TestWorld;

const std::string kOptions = "OptionsMenu";
const std::string kGraphics = "GraphicsMenu";

std::string panels(const std::string& extra = "") {
    return R"({"objects": [{"template": "UI/OptionsMenu"}, {"template": "UI/GraphicsMenu"})" +
           extra + "]}";
}

std::string picture(TestWorld& w, const std::string& path) {
    return w.component<Image>(path).sprite.path;
}

TEST(SteeringButtons, FirstStartShowsTheKeysAsChosenAndAPressStoresTheScheme) {
    TestWorld w;
    ASSERT_TRUE(w.load(panels()));
    w.step();
    EXPECT_EQ(picture(w, kOptions + "/Keypad"), "textures/settings/keypad_on");
    EXPECT_EQ(picture(w, kOptions + "/Tilt"), "textures/settings/tilt_off");
    EXPECT_FALSE(w.prefs().has_key("ControllerType"));  // absent reads as keys

    ASSERT_TRUE(w.click(kOptions + "/Tilt"));  // no vehicle: only the key changes
    w.step();
    EXPECT_EQ(w.prefs().get_int("ControllerType"), 1);
    EXPECT_EQ(picture(w, kOptions + "/Keypad"), "textures/settings/keypad_off");
    EXPECT_EQ(picture(w, kOptions + "/Tilt"), "textures/settings/tilt_on");
    EXPECT_TRUE(w.logged_errors().empty());

    // A value no button stands for leaves both pictures as they were.
    w.prefs().set_int("ControllerType", 7);
    w.step();
    EXPECT_EQ(picture(w, kOptions + "/Keypad"), "textures/settings/keypad_off");
    EXPECT_EQ(picture(w, kOptions + "/Tilt"), "textures/settings/tilt_on");
}

// A phone run: the vehicle on the road takes the new scheme at once, and the next vehicle
// starts with it.
TEST(SteeringButtons, APressDuringARunSwitchesTheRunningVehicleAndTheNextOne) {
    TestWorld w;
    const std::string car =
        R"(, {"template": "PlayerVehicles/Sahin", "name": "Car",
              "components": [{"type": "CarController", "mobileController": true}]})";
    ASSERT_TRUE(w.load(panels(car)));
    w.step();
    CarController& running = w.component<CarController>("Car");
    EXPECT_FALSE(running.useAccelerometerForSteer);

    ASSERT_TRUE(w.click(kOptions + "/Tilt"));
    EXPECT_TRUE(running.useAccelerometerForSteer);
    ASSERT_TRUE(w.click(kOptions + "/Keypad"));
    EXPECT_FALSE(running.useAccelerometerForSteer);
    EXPECT_EQ(w.prefs().get_int("ControllerType"), 0);

    ASSERT_TRUE(w.click(kOptions + "/Tilt"));
    TestWorld next_run;
    next_run.prefs().set_int("ControllerType", w.prefs().get_int("ControllerType"));
    ASSERT_TRUE(next_run.load(panels(car)));
    next_run.step();
    EXPECT_TRUE(next_run.component<CarController>("Car").useAccelerometerForSteer);
}

TEST(LensFlareButton, CreatesTheKeyOffAndTogglesItOnAndOff) {
    struct Row {
        int stored;  // -1: absent
        std::vector<int> after_presses;
    };
    for (const Row& r : {Row{-1, {1, 0}}, Row{0, {1, 0}}, Row{1, {0, 1}}, Row{5, {1, 0}}}) {
        SCOPED_TRACE(r.stored);
        TestWorld w;
        if (r.stored >= 0) w.prefs().set_int("LensFlares", r.stored);
        ASSERT_TRUE(w.load(panels()));
        w.step();
        EXPECT_EQ(w.prefs().get_int("LensFlares"), r.stored < 0 ? 0 : r.stored);
        EXPECT_EQ(picture(w, kGraphics + "/LensFlares"),
                  r.stored == 1 ? "textures/settings/flares_on" : "textures/settings/flares_off");
        for (int want : r.after_presses) {
            ASSERT_TRUE(w.click(kGraphics + "/LensFlares"));
            w.step();
            EXPECT_EQ(w.prefs().get_int("LensFlares"), want);
            EXPECT_EQ(picture(w, kGraphics + "/LensFlares"),
                      want == 1 ? "textures/settings/flares_on" : "textures/settings/flares_off");
        }
    }
}

// The in-game interface carries the renderer's quality record; the graphics panel's buttons
// store the level, which the record follows, and the renderer's look is capped by it.
TEST(QualityButtons, StoreTheLevelShowItAndCapWhatTheRendererDraws) {
    struct Row {
        const char* button;  // "" for none pressed
        int stored;
        QualityLevel level;
        float render_scale, draw_distance;
        int max_lights;
        ShadowQuality shadows;
        bool details;  // the props marked as detail drawn
    };
    const Row rows[] = {
        {"", -1, QualityLevel::high, 1.0f, 600, 64, ShadowQuality::map, true},  // the scene's own
        {"Low", 0, QualityLevel::low, 0.5f, 220, 6, ShadowQuality::blob, false},
        {"Medium", 1, QualityLevel::medium, 1.0f, 450, 20, ShadowQuality::blob, true},
        {"High", 2, QualityLevel::high, 1.0f, 600, 64, ShadowQuality::map, true},
    };
    const char* buttons[] = {"Low", "Medium", "High"};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        TestWorld w;
        ASSERT_TRUE(w.load(panels(R"(, {"template": "UI/InGameUI"},
            {"name": "Look", "components": [{"type": "RenderSettings", "draw_distance": 600}]})")));
        w.step();
        if (*r.button) {
            ASSERT_TRUE(w.click(kGraphics + "/" + r.button));
        }
        w.step();
        if (r.stored < 0)
            EXPECT_FALSE(w.prefs().has_key("GraphicsQuality"));
        else
            EXPECT_EQ(w.prefs().get_int("GraphicsQuality"), r.stored);
        for (const char* b : buttons) {
            const bool chosen = std::string(b) == (*r.button ? r.button : "High");
            std::string want = std::string("textures/settings/quality_") +
                               (b[0] == 'L'   ? "low"
                                : b[0] == 'M' ? "medium"
                                              : "high") +
                               (chosen ? "_on" : "_off");
            EXPECT_EQ(picture(w, kGraphics + "/" + b), want) << b;
        }
        RenderQuality& quality = w.component<RenderQuality>("InGameUI");
        EXPECT_EQ(quality.level, r.level);
        const SceneLook look = SceneLook::of(&w.component<RenderSettings>("Look"), &quality);
        EXPECT_FLOAT_EQ(look.render_scale, r.render_scale);
        EXPECT_FLOAT_EQ(look.draw_distance, r.draw_distance);
        EXPECT_EQ(look.max_lights, r.max_lights);
        EXPECT_EQ(look.shadows, r.shadows);
        EXPECT_EQ(look.details, r.details);
        // On a software rasteriser too: low is half the window, medium and high all of it.
        const SceneLook soft = SceneLook::of(&w.component<RenderSettings>("Look"), &quality, true);
        EXPECT_FLOAT_EQ(soft.render_scale, r.render_scale);
    }
}

TEST(QualityButtons, AStoredLevelOutOfRangeReadsAsHighAndALowLevelLimitsDistanceOnAnOpenMap) {
    TestWorld w;
    w.prefs().set_int("GraphicsQuality", 9);
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "UI/InGameUI"}]})"));
    w.step();
    RenderQuality& quality = w.component<RenderQuality>("InGameUI");
    EXPECT_EQ(quality.level, QualityLevel::high);
    w.prefs().set_int("GraphicsQuality", 0);  // as --pref GraphicsQuality=0 would
    w.step();
    EXPECT_EQ(quality.level, QualityLevel::low);
    // A scene without a draw distance of its own gets the level's.
    EXPECT_FLOAT_EQ(SceneLook::of(nullptr, &quality).draw_distance, 220);
}

// The cap keeps the lights that matter: of twelve lamps ahead, the six nearest.
TEST(QualityButtons, TheLightCapKeepsTheNearestLights) {
    TestWorld w;
    std::string lamps;
    for (int i = 0; i < 12; ++i)
        lamps += R"(, {"name": "Lamp)" + std::to_string(i) +
                 R"(", "transform": {"position": [0, 0, )" + std::to_string(10 + 10 * i) +
                 R"(]}, "components": [{"type": "Light", "range": 8, "intensity": 2}]})";
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]})" +
                       lamps + "]}"));
    w.step();
    std::vector<Light*> lights;
    w.engine().find_objects_of_type(lights);
    FrameView view(w.component<Camera>("Cam"), 0, 160, 90);
    LightSet set;
    set.choose(lights, view, 6);
    ASSERT_EQ(set.count, 6);
    for (int i = 0; i < set.count; ++i) EXPECT_LE(set.position[i][2], 60.5f) << i;
    set.choose(lights, view);
    EXPECT_EQ(set.count, 12);
}

TEST(FrameRateMeter, AveragesEachHalfSecondAndShowsOnlyWhenTheSettingIsOn) {
    TestWorld w;
    ASSERT_TRUE(w.load(panels(R"(, {"template": "UI/InGameUI"})")));
    w.step();
    FPSDisplay& meter = w.component<FPSDisplay>("InGameUI/Canvas/FPS");
    GameObject& label =
        w.object("InGameUI/Canvas/FPS").transform().children().front()->game_object();
    EXPECT_FALSE(label.active_self());

    // Fed by hand: five frames of 0.1 s (10 FPS) fill the half second exactly.
    meter.timeleft = meter.updateInterval;
    meter.accum = 0;
    meter.frames = 0;
    for (int i = 0; i < 4; ++i) meter.count_frame(0.1f);
    EXPECT_EQ(meter.frames, 4);
    meter.count_frame(0.1f);
    EXPECT_NEAR(meter.fps, 10, 1e-3);
    EXPECT_EQ(meter.frames, 0);
    EXPECT_FLOAT_EQ(meter.timeleft, 0.5f);
    // Two fast frames and one slow: the mean of the rates, not the rate of the mean.
    meter.count_frame(0.05f);
    meter.count_frame(0.05f);
    meter.count_frame(0.4f);
    EXPECT_NEAR(meter.fps, (20 + 20 + 2.5) / 3, 1e-3);
    EXPECT_EQ(label.get_component<Text>()->text, "14.17 FPS");

    ASSERT_TRUE(w.click(kGraphics + "/FPS"));
    w.step();
    EXPECT_TRUE(label.active_self());
    EXPECT_EQ(picture(w, kGraphics + "/FPS"), "textures/settings/fps_on");
    // Headless frames are 1/50 s, and a pause does not stop the meter.
    w.engine().time().set_time_scale(0);
    w.step(26);
    EXPECT_NEAR(meter.fps, 50, 0.01);
    EXPECT_EQ(label.get_component<Text>()->text, "50.00 FPS");
    ASSERT_TRUE(w.click(kGraphics + "/FPS"));
    w.step();
    EXPECT_FALSE(label.active_self());
}

// The pause panel of a run has the same switches beside it, and its sound button shows the
// sound's state with its own pictures.
TEST(InGameSettings, ThePausePanelCarriesTheSwitches) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "UI/InGameUI"}]})"));
    w.step();
    auto& menu = w.component<MenuHandlerGameplay>("InGameUI/Canvas");
    menu.OptionsMenu();
    const std::string at = "InGameUI/Canvas/OptionsMenu/Settings/";
    struct Row {
        const char* button;
        const char* key;
        int value;
    };
    for (Row r : {Row{"Tilt", "ControllerType", 1}, Row{"LensFlares", "LensFlares", 1},
                  Row{"FPS", "ShowFPS", 1}, Row{"Low", "GraphicsQuality", 0},
                  Row{"Keypad", "ControllerType", 0}}) {
        SCOPED_TRACE(r.button);
        ASSERT_TRUE(w.click(at + r.button));
        w.step();
        EXPECT_EQ(w.prefs().get_int(r.key), r.value);
        EXPECT_NE(picture(w, at + r.button).find("_on"), std::string::npos);
    }
    EXPECT_EQ(menu.soundSprite->sprite.path, "textures/settings/sound_on");
    for (const char* want : {"textures/settings/sound_on", "textures/settings/sound_off"}) {
        ASSERT_TRUE(w.click("InGameUI/Canvas/OptionsMenu/Sound"));  // absent reads as off
        EXPECT_EQ(menu.soundSprite->sprite.path, want);
    }
    EXPECT_TRUE(w.logged_errors().empty());
}

// ---- the quality levels' words and the pause column's fit

std::string words(TestWorld& w, const std::string& path) {
    GameObject* o = w.find(path);
    const Text* t = o ? o->get_component<Text>() : nullptr;
    return t ? t->text : "(nothing at " + path + ")";
}

bool inside(const UiRect& a, const UiRect& b) {  // to the pixel
    return a.x >= b.x - 1 && a.y >= b.y - 1 && a.x + a.w <= b.x + b.w + 1 &&
           a.y + a.h <= b.y + b.h + 1;
}

bool overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

UiRect screen_rect(TestWorld& w, const std::string& path) {
    return w.component<RectLayout>(path).screen_rect();
}

// The pause panel's quality levels name what each changes, in the main menu's words, and
// the column stays whole: every icon and line inside it, every line's words inside their
// box, and nothing of it or of the pause panel over the horn or the pedals, at 16:9 and 4:3.
TEST(InGameSettings, TheQualityLevelsSayWhatTheyChangeAndThePauseColumnFits) {
    TestWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"template": "UI/InGameUI"}, {"template": "UI/GraphicsMenu"}]})"));
    w.step();
    auto& menu = w.component<MenuHandlerGameplay>("InGameUI/Canvas");
    GUI_Controller::Instance(w.engine())->SwitchGUI("FreeRide");  // the fullest pause panel
    menu.gameplayCanvas->set_active(true);
    menu.OptionsMenu();
    const std::string column = "InGameUI/Canvas/OptionsMenu/Settings";
    for (const char* level : {"Low", "Medium", "High"}) {
        SCOPED_TRACE(level);
        for (int i = 1; i <= 3; ++i) {
            const std::string note = "/" + std::string(level) + "/Note " + std::to_string(i);
            EXPECT_FALSE(words(w, column + note).empty());
            EXPECT_EQ(words(w, column + note), words(w, kGraphics + note));
        }
    }

    const Canvas& canvas = w.component<Canvas>("InGameUI/Canvas");
    GameObject& pause = w.object("InGameUI/Canvas/OptionsMenu");
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        w.host().ui().set_screen_size(width, height);
        w.step();
        const float scale = canvas.scale_for(width, height);
        const UiRect panel = screen_rect(w, pause.path()), side = screen_rect(w, column);
        EXPECT_TRUE(inside(panel, {0, 0, float(width), float(height)}));
        EXPECT_TRUE(inside(side, {0, 0, float(width), float(height)}));
        std::vector<RectLayout*> rects;
        pause.get_components_in_children(rects);
        for (RectLayout* r : rects) {
            GameObject& o = r->game_object();
            const std::string path = o.path();
            if (&o == &pause || path == column) continue;
            const bool in_column = path.rfind(column + "/", 0) == 0;
            EXPECT_TRUE(inside(r->screen_rect(), in_column ? side : panel)) << path;
            const Text* t = o.get_component<Text>();
            if (!t || t->text.empty() || t->wrap) continue;
            const int pixels = static_cast<int>(std::lround(t->font_size * scale));
            const FontAtlas* atlas = w.host().ui().fonts().atlas(t->font, pixels);
            ASSERT_NE(atlas, nullptr);
            const Vec2 need = measure_text(*atlas, t->text, {});
            EXPECT_LE(need.x, r->screen_rect().w + 1) << path << ": \"" << t->text << "\"";
        }
        for (const char* c : {"HornButton", "Gas", "Brake", "Left", "Right"}) {
            const UiRect control =
                screen_rect(w, std::string("InGameUI/Canvas/Gameplay/Controls/") + c);
            EXPECT_FALSE(overlap(control, panel)) << c;
            EXPECT_FALSE(overlap(control, side)) << c;
        }
    }
    EXPECT_TRUE(w.logged_errors().empty());
}

}  // namespace
}  // namespace vw
