/*
 * Turns a renderer's model path and node name into an entry of GPU meshes, looking first in the
 * renderer's own slot, then under the (path, node) key, then in the parsed file. A miss at one
 * step falls through to the next, and the result is stored on the way back, so failures are
 * remembered as well as successes. Entry 0 is made in the constructor and stands for nothing to
 * draw; slots and keys hold indexes into the entry list.
 */
#include "platform/render/model_cache.hpp"

#include <atomic>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/coarse_mesh.hpp"
#include "platform/render/mesh_cache.hpp"
#include "platform/render/model_renderer.hpp"

namespace vw {

namespace {

// Numbers caches from 1, so that a slot filled by one cache is not taken as current by another,
// whose entry indexes mean something else.
std::uint32_t next_owner() {
    static std::atomic<std::uint32_t> counter{0};
    return ++counter;
}

}  // namespace

std::string model_file_path(const std::string& data_dir, const std::string& asset) {
    std::string file = !asset.empty() && asset.front() == '/' ? asset : data_dir + "/" + asset;
    const std::size_t slash = file.rfind('/');
    // The dot is looked for from the last slash on: with "data", "v1.2/van" becomes
    // "data/v1.2/van.glb", while "van.glb" gets nothing added.
    if (file.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) file += ".glb";
    return file;
}

const std::string& model_path(const ModelRenderer& r) {
    static const std::string none;
    if (r.model) return r.model.path;
    for (Transform* t = r.transform().parent(); t; t = t->parent())
        if (const ModelRenderer* up = t->game_object().get_component<ModelRenderer>())
            if (up->model) return up->model.path;
    return none;
}

ModelCache::ModelCache(MeshCache& meshes, std::string data_dir, Log& log)
    : meshes_(meshes), data_dir_(std::move(data_dir)), log_(log), owner_(next_owner()) {
    entries_.emplace_back();  // 0: nothing to draw
}

const ModelData* ModelCache::file(const std::string& path) {
    auto it = files_.find(path);
    if (it == files_.end()) {
        ModelData data;
        std::string error;
        if (!load_model_file(model_file_path(data_dir_, path), data, error)) {
            log_.error(cat("model ", error));
            // A failed load can leave the file name set, and the return below reads an empty name
            // as failure, so the data is cleared before it is stored.
            data = ModelData{};
        }
        it = files_.emplace(path, std::move(data)).first;
    }
    return it->second.file.empty() ? nullptr : &it->second;
}

// The result refers into entries_, so it holds until a later call adds an entry.
const ModelCache::Entry& ModelCache::entry_for(ModelRenderer& r) {
    ModelRenderer::CacheSlot& slot = r.cache_slot();
    if (slot.owner == owner_ && slot.version == r.model_version())
        return entries_[static_cast<std::size_t>(slot.entry)];
    const std::string& path = model_path(r);
    std::string key = cat(path, "#", r.node);
    auto it = by_key_.find(key);
    int id = 0;
    if (it != by_key_.end()) {
        id = it->second;
    } else {
        const ModelData* data = path.empty() ? nullptr : file(path);
        std::vector<ModelPiece> pieces;
        std::string error;
        if (data && !build_model_pieces(*data, r.node, pieces, error))
            log_.error(cat("model ", error));
        Entry entry;
        for (const ModelPiece& p : pieces) entry.radius = std::max(entry.radius, p.mesh.radius);
        std::vector<CpuMesh> coarse;
        entry.far_cell = coarse_pieces(pieces, entry.radius, coarse);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const ModelPiece& p = pieces[i];
            if (p.mesh.indices.empty()) continue;
            const bool far = i < coarse.size() && !coarse[i].indices.empty();
            entry.pieces.push_back({meshes_.add_mesh(p.mesh),
                                    far ? meshes_.add_mesh(coarse[i]) : -1, p.role, p.lamp, p.color,
                                    p.emission});
        }
        if (!entry.pieces.empty()) {
            id = static_cast<int>(entries_.size());
            entries_.push_back(std::move(entry));
        }
        by_key_.emplace(std::move(key), id);
    }
    slot = {owner_, r.model_version(), id};
    return entries_[static_cast<std::size_t>(id)];
}

}  // namespace vw
