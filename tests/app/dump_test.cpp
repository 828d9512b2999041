/*
 * Loads small scenes, dumps the world to text and parses it back, so the checks see what a reader
 * of the dump would. One test covers the objects, components and clock; the other feeds in text
 * that is not UTF-8.
 */
#include "app/dump.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/text.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

using nlohmann::json;
using test::TestWorld;

// The pointer leads into dump, which has to outlive it; null means no object has that path.
const json* object_at(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

TEST(Dump, ListsLiveObjectsWithEveryComponentAndTheClock) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
        {"name": "Panel", "children": [
            {"name": "Title", "components": [{"type": "Text", "text": "Arena"},
                                             {"type": "Text", "text": "Shadow"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Image"}]},
            {"name": "Gone"}]}]})"));
    // Five frames of 1/50 s make the 0.1 expected below.
    w.step(5);
    w.engine().destroy(w.object("Panel/Gone"));  // gone at once, freed at the end of the frame

    // Taken before another step, while the destroyed object still waits to be freed.
    json d = json::parse(dump_world(w.host()));
    EXPECT_EQ(d["scene"], "Test");
    EXPECT_EQ(d["frame"], 5);
    EXPECT_EQ(d["time"], 0.1);  // exactly, not 0.09999999999999999
    const json* title = object_at(d, "Panel/Title");
    ASSERT_TRUE(title);
    // Two components of one type are both there.
    EXPECT_EQ((*title)["components"]["Text"]["text"], "Arena");
    EXPECT_EQ((*title)["components"]["Text#2"]["text"], "Shadow");
    const json* hidden = object_at(d, "Panel/Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_EQ((*hidden)["active"], false);
    EXPECT_TRUE((*hidden)["components"].contains("Image"));
    EXPECT_FALSE(object_at(d, "Panel/Gone"));
}

TEST(Dump, TextThatIsNotUtf8StillGivesAJsonDump) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Label", "components": [{"type": "Text"}]}]})"));
    w.prefs().set_string("PlayerName", "Jos\xe9");  // Latin-1, as an old profile may hold
    w.component<Text>("Label").text = "\xff\xfe";
    // With exceptions off, a bad dump comes back as a discarded value for the next line to catch.
    json d = json::parse(dump_world(w.host()), nullptr, false);
    ASSERT_FALSE(d.is_discarded());
    // What stands in for the bad byte is left open; the check covers just the letters before it.
    EXPECT_EQ(d["profile"]["PlayerName"].get<std::string>().substr(0, 3), "Jos");
}

}  // namespace
}  // namespace vw
