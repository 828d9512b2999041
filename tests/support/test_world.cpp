/*
 * Loads scenes from text into the headless host and looks up objects, fields and buttons by path
 * for the tests. Lookups that must succeed end in fail(), while load() and click() report trouble
 * by returning false.
 */
#include "support/test_world.hpp"

#include <gtest/gtest.h>

#include "platform/core/field_json.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/scene_loader.hpp"
#include "platform/ui/button.hpp"

namespace vw::test {

TestWorld::TestWorld(HostOptions options) : host_(options) {
    // Installed after host_ is built, so errors logged during the host's own construction are not
    // collected.
    log().set_sink([this](LogLevel level, std::string_view line) {
        if (level == LogLevel::error) logged_errors_.emplace_back(line);
    });
}

bool TestWorld::load(const std::string& scene_json, const std::string& name) {
    // Errors describe the latest load only. When parsing fails, the engine is left with the scene
    // it had.
    errors_.clear();
    auto data = engine().loader().parse_scene_text(scene_json, name + ".json", errors_);
    if (!data) return false;
    engine().load_scene_data_for_test(name, data);
    return true;
}

GameObject& TestWorld::object(std::string_view path) {
    GameObject* o = find(path);
    // fail() throws, so the dereference below is never reached with null.
    if (!o) fail("no active object at " + std::string(path));
    return *o;
}

nlohmann::json TestWorld::field(std::string_view path, std::string_view type_dot_field) {
    // Without a dot, find gives npos: the whole text is taken as the type, and dot + 1 wraps to 0,
    // so it is also tried as the field name.
    std::size_t dot = type_dot_field.find('.');
    const TypeInfo* t = registry().find(type_dot_field.substr(0, dot));
    if (!t) fail("no component type in " + std::string(type_dot_field));
    Component* c = object(path).get_component(*t);
    if (!c) fail(std::string(path) + " has no " + t->name);
    const FieldInfo* f = t->field(type_dot_field.substr(dot + 1));
    if (!f) fail(t->name + " has no field in " + std::string(type_dot_field));
    return field_to_json(*f->type, field_address(*c, *f), engine().layers());
}

bool TestWorld::click(std::string_view path) {
    GameObject* o = find(path);
    Button* b = o ? o->get_component<Button>() : nullptr;
    if (!b || !b->clickable()) return false;
    return b->click();
}

void TestWorld::fail(const std::string& why) {
    ADD_FAILURE() << why;
    throw std::runtime_error(why);
}

}  // namespace vw::test
