#include "platform/render/ui_pass.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/render/matrix.hpp"
#include "platform/render/shaders.hpp"
#include "platform/ui/draw_list.hpp"

namespace vw {

bool UiPass::init(std::string& error) {
    program_ = gl::build_program(shaders::ui_vs, shaders::ui_fs, error);
    if (!program_) return false;
    u_proj_ = glGetUniformLocation(program_, "u_proj");
    u_texture_ = glGetUniformLocation(program_, "u_texture");
    glGenVertexArrays(1, &vao_);
    // Plain colour quads sample this.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

UiPass::~UiPass() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
}

GLuint UiPass::texture_for(const UiImage& image) {
    Texture& t = textures_[image.id];
    if (t.id && t.version == image.version) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.version = image.version;
    glBindTexture(GL_TEXTURE_2D, t.id);
    const std::size_t pixels = static_cast<std::size_t>(std::max(image.width, 0)) *
                               static_cast<std::size_t>(std::max(image.height, 0));
    const bool coverage = pixels > 0 && image.alpha.size() >= pixels;
    const bool ok = coverage || (pixels > 0 && image.rgba.size() >= pixels * 4);
    const std::uint8_t clear[4] = {0, 0, 0, 0};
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
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ok ? image.width : 1, ok ? image.height : 1, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, ok ? image.rgba.data() : clear);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_GREEN);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ALPHA);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t.id;
}

UiPass::DrawnBatch UiPass::drawn(const UiBatch& b) {
    // By id, not address: an image freed and another made in its place is another picture.
    return {b.image ? b.image->id : 0, b.image ? b.image->version : 0, b.first_index,
            b.index_count};
}

void UiPass::forget_drawn() {
    drawn_size_[0] = -1;
}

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
    static_assert(sizeof(UiVertex) == 4 * sizeof(float) + 4, "vertices compare bytewise");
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

    glBindVertexArray(vao_);
    vbo_.upload(list.vertices.data(), list.vertices.size() * sizeof(UiVertex));
    ibo_.upload(list.indices.data(), list.indices.size() * sizeof(std::uint32_t));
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    Mat4 proj = Mat4::ortho_pixels(lw, lh);
    glUniformMatrix4fv(u_proj_, 1, GL_FALSE, proj.data());
    glUniform1i(u_texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : list.batches) {
        if (b.index_count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, b.image ? texture_for(*b.image) : white_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.first_index * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace vw
