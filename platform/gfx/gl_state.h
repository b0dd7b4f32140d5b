#pragma once
// A shadow of the GL state the device sets, so that no GL call repeats the
// value already in force. Forgetting (Invalidate) makes the next call of each
// setter reach GL again: for contexts whose state other code changes.

#include <array>
#include <cstdint>

namespace vt::gfx {

class GlState {
public:
    // Texture units 0..7 serve the texture stages; unit 8 serves uploads.
    static constexpr std::uint32_t kUnitCount = 9;
    static constexpr std::uint32_t kUploadUnit = 8;

    GlState() { Invalidate(); }
    void Invalidate();

    void SetCapability(std::uint32_t capability, bool on);  // GL_BLEND, GL_DEPTH_TEST ...
    void BlendFunc(std::uint32_t src, std::uint32_t dst, std::uint32_t srcAlpha, std::uint32_t dstAlpha);
    void BlendEquation(std::uint32_t rgb, std::uint32_t alpha);
    void BlendColor(std::uint32_t argb);
    void DepthFunc(std::uint32_t func);
    void DepthMask(bool on);
    void DepthRange(float nearZ, float farZ);
    // face: 0 front, 1 back
    void StencilFunc(int face, std::uint32_t func, std::int32_t ref, std::uint32_t mask);
    void StencilOp(int face, std::uint32_t fail, std::uint32_t zfail, std::uint32_t pass);
    void StencilWriteMask(std::uint32_t mask);
    void CullFace(std::uint32_t face);
    void FrontFace(std::uint32_t winding);
    void PolygonMode(std::uint32_t mode);
    void ColorMask(std::uint32_t rgbaBits);  // bit 0 red .. bit 3 alpha
    void Scissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void Viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void UseProgram(std::uint32_t program);
    void BindVertexArray(std::uint32_t vao);
    void BindArrayBuffer(std::uint32_t buffer);
    void BindDrawFramebuffer(std::uint32_t framebuffer);
    void BindTexture(std::uint32_t unit, std::uint32_t texture);
    void BindSampler(std::uint32_t unit, std::uint32_t sampler);
    // Binds `texture` on the upload unit for a texture update.
    void BindTextureForUpload(std::uint32_t texture);

    std::uint32_t DrawFramebuffer() const { return m_drawFramebuffer; }
    // Drops a deleted GL name from the shadow so a new object that reuses
    // the name is bound again.
    void ForgetTexture(std::uint32_t texture);
    void ForgetFramebuffer(std::uint32_t framebuffer);
    void ForgetProgram(std::uint32_t program);
    // After code outside the shadow bound a program.
    void ForgetCurrentProgram();
    void ForgetBuffer(std::uint32_t buffer);

private:
    void ActiveUnit(std::uint32_t unit);

    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    std::array<std::uint8_t, 5> m_capabilities{};  // 0 off, 1 on, 2 unknown
    std::array<std::uint32_t, 4> m_blendFunc{};
    std::array<std::uint32_t, 2> m_blendEquation{};
    std::uint32_t m_blendColor = 0;
    bool m_blendColorKnown = false;
    std::uint32_t m_depthFunc = kUnknown;
    std::uint32_t m_depthMask = kUnknown;
    float m_depthNear = -1, m_depthFar = -1;
    std::array<std::array<std::uint32_t, 3>, 2> m_stencilFunc{};
    std::array<bool, 2> m_stencilFuncKnown{};
    std::array<std::array<std::uint32_t, 3>, 2> m_stencilOp{};
    std::uint32_t m_stencilWriteMask = 0;
    bool m_stencilWriteMaskKnown = false;
    std::uint32_t m_cullFace = kUnknown;
    std::uint32_t m_frontFace = kUnknown;
    std::uint32_t m_polygonMode = kUnknown;
    std::uint32_t m_colorMask = kUnknown;
    std::array<std::int32_t, 4> m_scissor{};
    bool m_scissorKnown = false;
    std::array<std::int32_t, 4> m_viewport{};
    bool m_viewportKnown = false;
    std::uint32_t m_program = kUnknown;
    std::uint32_t m_vao = kUnknown;
    std::uint32_t m_arrayBuffer = kUnknown;
    std::uint32_t m_drawFramebuffer = kUnknown;
    std::uint32_t m_activeUnit = kUnknown;
    std::array<std::uint32_t, kUnitCount> m_textures{};
    std::array<std::uint32_t, kUnitCount> m_samplers{};
};

}  // namespace vt::gfx
