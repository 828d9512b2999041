/*
 * Turns the state of a running game into one indented JSON text and can save it to a file.
 * dump_world gathers run-wide values first, then walks the engine's objects, skipping destroyed
 * ones and components no longer alive. write_dump stores that text with a closing newline and
 * reports failure through its return value and error string.
 */
#include "app/dump.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/host.hpp"
#include "platform/core/field_json.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"

namespace vw {

using nlohmann::json;

std::string dump_world(Host& host) {
    Engine& engine = host.engine();
    json out;
    out["scene"] = engine.active_scene_name();
    out["frame"] = engine.time().frame_count();
    // From the integer clock: 5 frames read 0.1, not 0.09999999999999999.
    out["time"] = static_cast<double>(engine.time().time_us()) / Time::kMicros;
    out["errors"] = engine.log().error_count();
    json profile = json::object();
    for (auto& [key, value] : host.prefs().entries()) {
        // A value that is not an integer has to be a string: std::get throws on any other
        // alternative, so a new kind of preference needs its own branch here.
        if (auto* i = std::get_if<std::int32_t>(&value))
            profile[key] = *i;
        else
            profile[key] = std::get<std::string>(value);
    }
    out["profile"] = profile;
    json objects = json::array();
    for (auto& o : engine.objects()) {
        if (o->destroyed()) continue;
        json jo;
        jo["path"] = o->path();
        jo["tag"] = o->tag();
        const std::string& layer = engine.layers().name_of(o->layer());
        // A layer without a name is written as its number, so readers must accept either a string
        // or an integer.
        jo["layer"] = layer.empty() ? json(o->layer()) : json(layer);
        jo["active"] = o->active_in_hierarchy();
        Vec3 p = o->transform().position();
        jo["position"] = json::array({p.x, p.y, p.z});
        json comps = json::object();
        for (auto& c : o->components()) {
            if (!c->alive()) continue;
            json fields = json::object();
            for (const FieldInfo& f : c->type().fields)
                fields[f.name] = field_to_json(*f.type, field_address(*c, f), engine.layers());
            std::string key = c->type_name();
            // Components of one type would overwrite each other under a shared key, so later ones
            // are numbered: three of type T become T, T#2 and T#3.
            for (int n = 2; comps.contains(key); ++n) key = cat(c->type_name(), "#", n);
            comps[key] = fields;
        }
        jo["components"] = comps;
        objects.push_back(jo);
    }
    out["objects"] = objects;
    // Profile texts and field values may hold bytes that are not UTF-8 (a name typed on
    // the command line, an old profile); the dump must still come out.
    return out.dump(1, ' ', false, json::error_handler_t::replace);
}

bool write_dump(Host& host, const std::string& path, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = cat("cannot write the dump to ", path);
        return false;
    }
    f << dump_world(host) << '\n';
    // Closing flushes the buffer, so a write error such as a full disk may show only in the test
    // after it.
    f.close();
    if (!f) {
        error = cat("writing the dump to ", path, " failed");
        return false;
    }
    return true;
}

}  // namespace vw
