/*
 * Owns the off-screen targets of a camera and switches between the ways of drawing to them. Two
 * framebuffers share one picture and one depth buffer; only the first also has the surface
 * texture. resize() has to succeed before the bind calls, clear() or present() are of use, and it
 * leaves the window's framebuffer bound. present() ends the sequence by blitting the picture to
 * the window.
 */
#include "platform/render/gbuffer.hpp"

namespace vw {

namespace {

GLuint texture(GLenum internal, GLenum format, GLenum type, int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, type, nullptr);
    // Integer textures such as the surface one cannot be filtered; with linear sampling they would
    // count as incomplete.
    gl::set_clamped_sampling(GL_NEAREST);
    return t;
}

const GLenum kAll[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
// OpenGL ES wants entry i to be attachment i or GL_NONE, so the surface output is switched off in
// its own place.
const GLenum kPictureOnly[2] = {GL_COLOR_ATTACHMENT0, GL_NONE};

}  // namespace

GBuffer::~GBuffer() {
    release();
}

void GBuffer::release() {
    if (scene_fbo_) glDeleteFramebuffers(1, &scene_fbo_);
    if (light_fbo_) glDeleteFramebuffers(1, &light_fbo_);
    for (GLuint* t : {&picture_, &surface_})
        if (*t) glDeleteTextures(1, t);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second release harmless and make the next resize() build everything
    // anew.
    scene_fbo_ = light_fbo_ = picture_ = surface_ = depth_ = 0;
    width_ = height_ = 0;
}

bool GBuffer::resize(int w, int h) {
    // Cheap to call every frame: an unchanged size keeps the buffers and their contents.
    if (scene_fbo_ && w == width_ && h == height_) return true;
    release();
    picture_ = texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
    surface_ = texture(GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT, w, h);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);

    glGenFramebuffers(1, &scene_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, surface_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glDrawBuffers(2, kAll);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Kept until the second framebuffer is checked too, so that one failure path frees everything.
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // A second framebuffer with the picture and depth but not the surfaces: textures read
    // while lighting must not be attached to the framebuffer drawn to.
    glGenFramebuffers(1, &light_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, light_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        release();
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

void GBuffer::bind_scene() {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    glDrawBuffers(2, kAll);
    glViewport(0, 0, width_, height_);
}

void GBuffer::bind_picture() {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    // Draw buffers are state of the framebuffer, which bind_scene() shares, so both set them each
    // time.
    glDrawBuffers(2, kPictureOnly);
    glViewport(0, 0, width_, height_);
}

void GBuffer::bind_lights() {
    glBindFramebuffer(GL_FRAMEBUFFER, light_fbo_);
    glViewport(0, 0, width_, height_);
}

void GBuffer::clear(const Color* picture, bool surfaces, bool depth) {
    // The surface clear needs output 1 enabled, which it would not be after bind_picture(). The
    // scene framebuffer stays bound afterwards.
    bind_scene();
    if (picture) {
        const GLfloat c[4] = {picture->r, picture->g, picture->b, 1};
        glClearBufferfv(GL_COLOR, 0, c);
    }
    if (surfaces) {
        const GLuint nothing[4] = {0, 0, 0, 0};  // no colour: lights add nothing there
        // An unsigned integer attachment needs the uiv form of the clear.
        glClearBufferuiv(GL_COLOR, 1, nothing);
    }
    if (depth) {
        // Depth clears obey the depth mask, so a pass that left it off would turn this one into
        // nothing. It stays on afterwards.
        glDepthMask(GL_TRUE);
        const GLfloat far = 1;
        glClearBufferfv(GL_DEPTH, 0, &far);
    }
}

void GBuffer::present(int ww, int wh, bool smooth) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool same = ww == width_ && wh == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT,
                      same || !smooth ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, ww, wh);
}

}  // namespace vw
