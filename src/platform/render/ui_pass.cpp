/*
 * Draws a UI draw list in as few pixels as it can. draw() uploads the images, lets keep_visible()
 * drop the quads that others cover, and draws what is left batch by batch. draw_alone() wraps it
 * for a UI with nothing behind it: it keeps the last picture in a texture, redraws only the
 * rectangle that changed_part() finds, and copies the result to the window. Both comparisons,
 * changed_part() and same_as_drawn(), work against the copy of the list that remember() took, so
 * that copy must match what was last drawn.
 */
#include "platform/render/ui_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/render/matrix.hpp"
#include "platform/render/shaders.hpp"
#include "platform/ui/draw_list.hpp"

namespace vw {

// If the second program fails, the first stays in its member and the destructor deletes it.
bool UiPass::init(std::string& error) {
    program_ = gl::build_program(shaders::ui_vs, shaders::ui_fs, error);
    if (!program_) return false;
    u_proj_ = glGetUniformLocation(program_, "u_proj");
    u_texture_ = glGetUniformLocation(program_, "u_texture");
    plain_program_ = gl::build_program(shaders::ui_plain_vs, shaders::ui_plain_fs, error);
    if (!plain_program_) return false;
    u_plain_proj_ = glGetUniformLocation(plain_program_, "u_proj");
    glGenVertexArrays(1, &vao_);
    return true;
}

// Makes the kept picture fit the window, and does nothing if it already does. A new size leaves
// the texture's contents undefined, so the caller has to draw all of it again.
bool UiPass::ensure_picture(int width, int height) {
    if (picture_fbo_ && picture_w_ == width && picture_h_ == height) return true;
    if (!picture_tex_) glGenTextures(1, &picture_tex_);
    if (!picture_fbo_) glGenFramebuffers(1, &picture_fbo_);
    glBindTexture(GL_TEXTURE_2D, picture_tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, picture_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_tex_, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A failure is stored as size 0, so the next call tries again and draw_alone() does not take
    // the picture for a usable one.
    picture_w_ = ok ? width : 0;
    picture_h_ = ok ? height : 0;
    return ok;
}

// False means that the lists cannot be matched up and everything must be drawn, not that nothing
// changed. Lists match when sizes, indices and batch ranges are equal; then vertex k is the same
// corner in both, and comparing the bytes finds moves as well as changes of colour or texture
// coordinates.
bool UiPass::changed_part(const UiDrawList& list, int width, int height, UiRect& part) const {
    if (drawn_size_[0] != width || drawn_size_[1] != height || drawn_size_[2] != list.width ||
        drawn_size_[3] != list.height || list.vertices.size() != drawn_vertices_.size() ||
        list.indices.size() != drawn_indices_.size() ||
        list.batches.size() != drawn_batches_.size() || drawn_indices_.empty() ||
        std::memcmp(list.indices.data(), drawn_indices_.data(),
                    drawn_indices_.size() * sizeof(std::uint32_t)) != 0)
        return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto grow = [&](const UiVertex& v) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    };
    for (std::size_t bi = 0; bi < drawn_batches_.size(); ++bi) {
        const UiBatch& b = list.batches[bi];
        const DrawnBatch now = drawn(b), was = drawn_batches_[bi];
        if (now.first_index != was.first_index || now.index_count != was.index_count) return false;
        // New pixels in an image change the screen though no vertex moved, so every quad of such a
        // batch counts as changed.
        const bool repainted = now.image != was.image || now.version != was.version;
        // Both the old and the new place of whatever changed are drawn again.
        for (std::uint32_t i = b.first_index; i < b.first_index + b.index_count; ++i) {
            const std::uint32_t k = list.indices[i];
            // One check serves both arrays, as their sizes were found equal above.
            if (k >= list.vertices.size()) return false;
            if (repainted ||
                std::memcmp(&list.vertices[k], &drawn_vertices_[k], sizeof(UiVertex)) != 0) {
                grow(list.vertices[k]);
                grow(drawn_vertices_[k]);
            }
        }
    }
    // x1 is still below x0 only if grow() never ran, that is, if nothing differs.
    part = x1 < x0 ? UiRect{} : UiRect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

void UiPass::draw_alone(const UiDrawList& list, int width, int height) {
    UiRect part;
    // Asked before ensure_picture(), which overwrites the picture's size. The size test also
    // matters after the fallback below: that path remembers the list although the picture never
    // received it, and the size of 0 then forces a full redraw.
    const bool partly =
        picture_w_ == width && picture_h_ == height && changed_part(list, width, height, part);
    if (!ensure_picture(width, height)) {
        // No memory for a picture of its own: straight onto the window, all of it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        draw(list, width, height);
        remember(list, width, height);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, picture_fbo_);
    glViewport(0, 0, width, height);
    if (partly) {
        // From the list's pixels to the window's, rounded out by a pixel for the filtering
        // at the edges; GL counts rows from the bottom.
        const float sx = list.width > 0 ? float(width) / float(list.width) : 1.0f;
        const float sy = list.height > 0 ? float(height) / float(list.height) : 1.0f;
        // For a list 800 wide in a window 1600 wide, sx is 2: a part from 10 to 15 becomes 20 to
        // 30, and 19 to 31 with the extra pixel.
        const int x0 = std::max(0, int(std::floor(part.x * sx)) - 1);
        const int x1 = std::min(width, int(std::ceil((part.x + part.w) * sx)) + 1);
        const int y0 = std::max(0, int(std::floor(part.y * sy)) - 1);
        const int y1 = std::min(height, int(std::ceil((part.y + part.h) * sy)) + 1);
        glEnable(GL_SCISSOR_TEST);
        // With a height of 600, rows 100 to 140 from the top become a box starting at 460 from the
        // bottom, 40 high.
        glScissor(x0, height - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    }
    glClearColor(0, 0, 0, 1);
    // The scissor box limits the clear too, so outside the changed part the old picture stays.
    glClear(GL_COLOR_BUFFER_BIT);
    draw(list, width, height);
    // Off before the copy, because a blit obeys the scissor box as well and would bring only the
    // changed part to the window.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    remember(list, width, height);
}

// Deleting GL objects needs their context to be current still.
UiPass::~UiPass() {
    if (picture_fbo_) glDeleteFramebuffers(1, &picture_fbo_);
    if (picture_tex_) glDeleteTextures(1, &picture_tex_);
    if (program_) glDeleteProgram(program_);
    if (plain_program_) glDeleteProgram(plain_program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
}

// Gives the GL texture for an image, uploading only when the id is new or the version has moved
// on. A change to the pixels without a new version is therefore not seen. The early return leaves
// the texture unbound, so callers that draw with it bind it themselves.
GLuint UiPass::texture_for(const UiImage& image) {
    Texture& t = textures_[image.id];
    if (t.id && t.version == image.version) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.version = image.version;
    // Opaque takes full colour data with every alpha byte at 255; an image with a coverage plane
    // does not qualify. The scan stops at the first lower value.
    t.opaque = image.alpha.empty() && !image.rgba.empty() &&
               image.rgba.size() >= static_cast<std::size_t>(std::max(image.width, 0)) *
                                        static_cast<std::size_t>(std::max(image.height, 0)) * 4;
    for (std::size_t i = 3; t.opaque && i < image.rgba.size(); i += 4)
        t.opaque = image.rgba[i] == 255;
    glBindTexture(GL_TEXTURE_2D, t.id);
    const std::size_t pixels = static_cast<std::size_t>(std::max(image.width, 0)) *
                               static_cast<std::size_t>(std::max(image.height, 0));
    // Negative sizes count as no pixels, and a buffer too short for its size is not handed to GL,
    // which would read past its end.
    const bool coverage = pixels > 0 && image.alpha.size() >= pixels;
    const bool ok = coverage || (pixels > 0 && image.rgba.size() >= pixels * 4);
    const std::uint8_t clear[4] = {0, 0, 0, 0};
    // GL expects rows padded to 4 bytes by default: a coverage row 5 pixels wide would be read as
    // 8 bytes and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (coverage) {
        // One channel kept; the sampler reads it as white with that alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED,
                     GL_UNSIGNED_BYTE, image.alpha.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        // An image without usable pixels becomes a single transparent texel, so the batch can
        // still be drawn.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ok ? image.width : 1, ok ? image.height : 1, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, ok ? image.rgba.data() : clear);
        // Set back explicitly, since the same texture may have held coverage in an earlier version
        // and the swizzle stays with the texture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_GREEN);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ALPHA);
    }
    gl::set_clamped_sampling(GL_LINEAR);
    return t.id;
}

// Answers from what texture_for() stored, so the image must have been uploaded in its present
// version; otherwise it counts as see-through, which only costs some drawing. A batch without an
// image has no texture to let anything through.
bool UiPass::opaque(const UiImage* image) const {
    if (!image) return true;
    auto it = textures_.find(image->id);
    return it != textures_.end() && it->second.version == image->version && it->second.opaque;
}

namespace {

// The rectangle a quad fills, if it is one: its corners in order around it, edges along
// the axes (what add_quad makes).
bool as_rect(const UiVertex* v, UiRect& r) {
    // Two ways round are accepted: the first edge along a row or along a column. (0,0), (4,0),
    // (4,2), (0,2) passes as rows; a turned quad passes as neither. Corners 0 and 2 are then
    // opposite, which is all the size needs.
    const bool rows = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x;
    const bool cols = v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y;
    if (!rows && !cols) return false;
    r.x = std::min(v[0].x, v[2].x);
    r.y = std::min(v[0].y, v[2].y);
    r.w = std::max(v[0].x, v[2].x) - r.x;
    r.h = std::max(v[0].y, v[2].y) - r.y;
    return true;
}

// Works for turned quads too: if the box around one is covered, so is the quad.
UiRect bounds(const UiVertex* v) {
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].x);
        y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x);
        y1 = std::max(y1, v[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const UiRect& outer, const UiRect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w &&
           r.y + r.h <= outer.y + outer.h;
}

}  // namespace

// Finds what can be seen by walking from the last quad drawn, the topmost, to the first, and
// noting large solid rectangles as covers on the way. A quad lying wholly inside covers that
// together let almost nothing through is left out. The result goes to kept_indices_ and
// kept_batches_; the vertices stay as they are.
void UiPass::keep_visible(const UiDrawList& list) {
    kept_indices_.clear();
    kept_batches_.clear();
    covers_.clear();
    // A quad is four vertices in a row, named by six indices as add_quad names them.
    auto quad = [&](std::uint32_t q) -> const UiVertex* {
        const std::uint32_t* i = &list.indices[q];
        const std::uint32_t base = i[0];
        if (static_cast<std::size_t>(base) + 3 >= list.vertices.size() || i[1] != base + 1 ||
            i[2] != base + 2 || i[3] != base || i[4] != base + 2 || i[5] != base + 3)
            return nullptr;
        return &list.vertices[base];
    };
    constexpr std::size_t kMaxCovers = 16;  // the big ones come first in a menu's tree
    // Half of one step in 255, about 0.00196. Two covers of alpha 250 let through 0.0196 each,
    // 0.0004 together, so what lies under both is dropped; under one alone it is kept.
    constexpr float kUnseen = 0.5f / 255;
    for (std::size_t bi = list.batches.size(); bi-- > 0;) {
        const UiBatch& b = list.batches[bi];
        const bool solid = opaque(b.image);
        const std::uint32_t end = b.first_index + b.index_count;
        if (b.index_count == 0 || end > list.indices.size()) continue;
        bool quads = b.index_count % 6 == 0;
        // One group of six that is not a plain quad makes the whole batch go through unexamined:
        // it is kept entire and adds no covers.
        for (std::uint32_t q = b.first_index; quads && q < end; q += 6) quads = quad(q) != nullptr;
        // Walked backwards; kept quads are written backwards and turned round at the end.
        UiBatch kept{b.image, 0, 0};
        for (std::uint32_t q = quads ? end - 6 : b.first_index;; q -= 6) {
            const UiVertex* v = quads ? quad(q) : nullptr;
            bool hidden = false;
            if (v) {
                const UiRect box = bounds(v);
                // What shows through every quad over it: nothing, or too little to change
                // a colour by half a step (a dimmed backdrop over another).
                float through = 1;
                for (const Cover& c : covers_)
                    if (contains(c.rect, box)) through *= c.through;
                hidden = through < kUnseen;
                // The faintest corner counts, so a cover with a gradient never claims to hide more
                // than it does. Covers under alpha 128 are not worth one of the few places.
                const std::uint8_t alpha = std::min({v[0].a, v[1].a, v[2].a, v[3].a});
                UiRect r;
                if (!hidden && solid && covers_.size() < kMaxCovers && alpha >= 128 &&
                    as_rect(v, r) && r.w * r.h > 0)
                    covers_.push_back({r, 1 - alpha / 255.0f});
            }
            if (!hidden) {
                const std::uint32_t n = v ? 6 : b.index_count;
                const std::uint32_t from = v ? q : b.first_index;
                for (std::uint32_t i = from + n; i-- > from;)
                    kept_indices_.push_back(list.indices[i]);
                kept.index_count += n;
            }
            // Leaves before q -= 6 could pass the batch's start; q is unsigned and would wrap
            // round when the start is 0.
            if (!v || q < b.first_index + 6) break;
        }
        if (kept.index_count) kept_batches_.push_back(kept);
    }
    // Everything was appended back to front, down to the single index, so one reversal restores
    // the order of batches, quads and corners alike.
    std::reverse(kept_indices_.begin(), kept_indices_.end());
    std::reverse(kept_batches_.begin(), kept_batches_.end());
    std::uint32_t first = 0;
    for (UiBatch& k : kept_batches_) {
        // Dropped quads have shifted the ranges, so the starts are counted afresh: batches of 12
        // and 6 indices begin at 0 and 12.
        k.first_index = first;
        first += k.index_count;
    }
}

UiPass::DrawnBatch UiPass::drawn(const UiBatch& b) {
    // By id, not address: an image freed and another made in its place is another picture.
    return {b.image ? b.image->id : 0, b.image ? b.image->version : 0, b.first_index,
            b.index_count};
}

void UiPass::forget_drawn() {
    // No window is -1 wide, so both comparisons fail until remember() runs again.
    drawn_size_[0] = -1;
}

// Takes copies, as the caller may refill the same list for the next frame.
void UiPass::remember(const UiDrawList& list, int width, int height) {
    drawn_vertices_.assign(list.vertices.begin(), list.vertices.end());
    drawn_indices_.assign(list.indices.begin(), list.indices.end());
    drawn_batches_.clear();
    for (const UiBatch& b : list.batches) drawn_batches_.push_back(drawn(b));
    drawn_size_[0] = width;
    drawn_size_[1] = height;
    drawn_size_[2] = list.width;
    drawn_size_[3] = list.height;
}

// True when drawing this list would give the picture already drawn. The cheap tests come first and
// the bytes last.
bool UiPass::same_as_drawn(const UiDrawList* list, int width, int height) const {
    if (!list || drawn_size_[0] != width || drawn_size_[1] != height) return false;
    if (drawn_size_[2] != list->width || drawn_size_[3] != list->height) return false;
    if (list->vertices.size() != drawn_vertices_.size() ||
        list->indices.size() != drawn_indices_.size() ||
        list->batches.size() != drawn_batches_.size())
        return false;
    for (std::size_t i = 0; i < drawn_batches_.size(); ++i) {
        if (!(drawn_batches_[i] == drawn(list->batches[i]))) return false;
    }
    // Padding would hold arbitrary bytes and make equal vertices look different.
    static_assert(sizeof(UiVertex) == 4 * sizeof(float) + 4, "vertices compare bytewise");
    // An empty vector may have a null data pointer, which memcmp must not be given even for zero
    // bytes.
    if (drawn_vertices_.empty() || drawn_indices_.empty())
        return drawn_vertices_.empty() && drawn_indices_.empty();
    return std::memcmp(list->vertices.data(), drawn_vertices_.data(),
                       drawn_vertices_.size() * sizeof(UiVertex)) == 0 &&
           std::memcmp(list->indices.data(), drawn_indices_.data(),
                       drawn_indices_.size() * sizeof(std::uint32_t)) == 0;
}

void UiPass::draw(const UiDrawList& list, int width, int height) {
    if (list.indices.empty() || list.batches.empty()) return;
    // The list may be laid out for another size (the UI's idea of the window); stretch it.
    float lw = list.width > 0 ? static_cast<float>(list.width) : static_cast<float>(width);
    float lh = list.height > 0 ? static_cast<float>(list.height) : static_cast<float>(height);

    // Uploaded first: what is opaque is known from the pixels.
    for (const UiBatch& b : list.batches)
        if (b.image) texture_for(*b.image);
    keep_visible(list);
    if (kept_indices_.empty()) return;

    glBindVertexArray(vao_);
    // All vertices go up, hidden ones too, because the kept indices still number them as the list
    // does.
    vbo_.upload(list.vertices.data(), list.vertices.size() * sizeof(UiVertex));
    ibo_.upload(kept_indices_.data(), kept_indices_.size() * sizeof(std::uint32_t));
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that a solid target stays solid: 0.5 over 1 gives 0.5 + 0.5 =
    // 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Mat4 proj = Mat4::ortho_pixels(lw, lh);
    glUseProgram(plain_program_);
    // Uniforms belong to a program, so each of the two needs its own copy of the projection.
    glUniformMatrix4fv(u_plain_proj_, 1, GL_FALSE, proj.data());
    glUseProgram(program_);
    glUniformMatrix4fv(u_proj_, 1, GL_FALSE, proj.data());
    glUniform1i(u_texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    // Has to name the program bound last above, or the first batch could draw with the wrong one.
    GLuint used = program_;
    for (const UiBatch& b : kept_batches_) {
        const GLuint want = b.image ? program_ : plain_program_;
        if (want != used) glUseProgram(used = want);
        if (b.image) glBindTexture(GL_TEXTURE_2D, texture_for(*b.image));
        // With an index buffer bound, the pointer argument is a byte offset into it: index 12 is
        // byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.first_index * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace vw
