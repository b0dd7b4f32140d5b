// The cost of the graphics device per draw: 10,000 small indexed draws a
// frame with state changes between them (texture, world matrix, blending,
// alpha reference), through the device and, as the baseline, as the same GL
// calls made by hand on the same headless context.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "bench/small_quad.h"
#include "platform/gfx/device.h"

namespace {

using namespace vt::gfx;
using vt::bench::kSmallQuad;
using vt::bench::kSmallQuadIndices;
using vt::bench::SmallQuadBuffers;
using vt::bench::SmallQuadVertex;

// Both benchmarks draw this many quads per iteration and report their rate in draws, so the two
// results compare directly.
constexpr int kDrawsPerFrame = 10000;
constexpr std::uint32_t kSize = 256;


// The draws are laid out on a grid of 40 by 40 in steps of 0.05 from -1 to 0.95. Draw 85 lands in
// column 5, row 2, at (-0.75, -0.9). Draw 1600 is back at the first cell, so later draws cover
// earlier ones.
Matrix4 WorldOf(int i)
{
    Matrix4 m;
    m.at(3, 0) = static_cast<float>(i % 40) * 0.05f - 1.0f;
    m.at(3, 1) = static_cast<float>(i / 40 % 40) * 0.05f - 1.0f;
    return m;
}

// On failure the benchmark is marked as skipped and null is returned. The caller must then leave
// at once, because it goes on to dereference the context.
std::unique_ptr<HeadlessContext> MakeContext(benchmark::State& state)
{
    std::string error;
    auto context = HeadlessContext::Create(kSize, kSize, &error);
    if (!context)
        state.SkipWithError(("no headless GL context: " + error).c_str());
    return context;
}

void BM_GfxDeviceIndexedDraws(benchmark::State& state)
{
    auto context = MakeContext(state);
    if (!context)
        return;
    // The device is built on the context and declared after it, so it is destroyed while the
    // context still exists.
    auto device = Device::Create(*context);
    std::array<std::unique_ptr<Texture>, 4> textures;
    for (std::size_t t = 0; t < textures.size(); ++t) {
        textures[t] = device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed);
        LockedRect locked;
        textures[t]->LockRect(0, locked, nullptr, 0);
        // 4 by 4 texels of 4 bytes make 64 bytes, written in one run, which takes a row to be 16
        // bytes with no padding.
        std::memset(locked.bits, static_cast<int>(0x40 * (t + 1)), 4 * 4 * 4);
        textures[t]->UnlockRect(0);
    }
    const SmallQuadBuffers quad(*device);

    // These states hold for the whole run and are set outside the loop. They describe what the
    // handwritten shader does: texture times vertex colour, alpha tested with "greater", blended
    // by source alpha.
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetRenderState(RenderState::CullMode, Value(Cull::None));
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    device->SetRenderState(RenderState::AlphaFunc, Value(Cmp::Greater));
    device->SetRenderState(RenderState::SrcBlend, Value(Blend::SrcAlpha));
    device->SetRenderState(RenderState::DestBlend, Value(Blend::InvSrcAlpha));
    device->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, Value(TextureOp::Modulate));
    device->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    quad.Bind(*device);

    for (auto _ : state) {
        device->BeginScene();
        device->Clear({}, ClearFlags::Target, 0xFF000000, 1, 0);
        for (int i = 0; i < kDrawsPerFrame; ++i) {
            // Successive draws always differ in texture and blending, and the alpha reference runs
            // through 0 to 3, so no draw can reuse the full state of the one before.
            device->SetTexture(0, textures[static_cast<std::size_t>(i) % textures.size()].get());
            device->SetTransform(TransformState::World, WorldOf(i));
            device->SetRenderState(RenderState::AlphaBlendEnable, i & 1);
            device->SetRenderState(RenderState::AlphaRef, static_cast<std::uint32_t>(i & 3));
            device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
        }
        device->EndScene();
        // GL may queue commands and return early. Waiting here charges the iteration with the
        // drawing itself and keeps work from spilling into the next one.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(BM_GfxDeviceIndexedDraws)->Unit(benchmark::kMillisecond);

// The caller owns the returned program and deletes it at the end of the benchmark.
GLuint CompileProgram()
{
    // Locations 0, 4 and 6 must agree with the attribute pointers set up later. The z term turns a
    // depth range of 0 to w into GL's -w to w: with w = 1, a z of 0 becomes -1 and a z of 1 stays
    // 1.
    const char* vs = R"(#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 4) in vec4 a_color0;
layout(location = 6) in vec4 a_tex0;
uniform mat4 u_wvp;
out vec4 v_diffuse;
out vec4 v_tc0;
void main() {
  vec4 clip = u_wvp * vec4(a_position.xyz, 1.0);
  gl_Position = vec4(clip.x, clip.y, 2.0 * clip.z - clip.w, clip.w);
  v_diffuse = a_color0;
  v_tc0 = a_tex0;
})";
    // The alpha test compares whole steps of 1/255. An alpha of 0.01 gives floor(2.55 + 0.5) = 3,
    // which passes a reference of 2 and is discarded at 3.
    const char* fs = R"(#version 330 core
in vec4 v_diffuse;
in vec4 v_tc0;
uniform sampler2D u_sampler0;
uniform float u_alphaRef;
out vec4 o_color;
void main() {
  vec4 current = clamp(texture(u_sampler0, v_tc0.xy) * v_diffuse, 0.0, 1.0);
  if (!(int(floor(current.a * 255.0 + 0.5)) > int(u_alphaRef))) discard;
  o_color = current;
})";
    auto compile = [](GLenum kind, const char* text) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint program = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it when the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    return program;
}

void BM_GfxDeviceIndexedDrawsBaseline_rawGL(benchmark::State& state)
{
    auto context = MakeContext(state);
    if (!context)
        return;
    const GLuint program = CompileProgram();
    std::array<GLuint, 4> textures{};
    glGenTextures(4, textures.data());
    for (std::size_t t = 0; t < textures.size(); ++t) {
        std::array<std::uint8_t, 64> texels;
        texels.fill(static_cast<std::uint8_t>(0x40 * (t + 1)));
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // BGRA with the reversed packed type reads each 32-bit word as alpha, red, green, blue
        // from the top, the layout of the A8R8G8B8 textures on the device side.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    }
    GLuint vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    // The vertex array is bound first because it records the element buffer and the attribute
    // pointers that follow.
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof kSmallQuad, kSmallQuad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kSmallQuadIndices, kSmallQuadIndices, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SmallQuadVertex), nullptr);
    // GL_BGRA as the size swaps the colour bytes into RGBA order, and GL_TRUE scales them to 0 to
    // 1. The colour starts at byte 12, after three floats, and the texture coordinates at 16,
    // after its four bytes.
    glVertexAttribPointer(4, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SmallQuadVertex), reinterpret_cast<void*>(12));
    glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, sizeof(SmallQuadVertex), reinterpret_cast<void*>(16));
    for (const GLuint location : {0u, 4u, 6u})
        glEnableVertexAttribArray(location);
    // The context supplies its own framebuffer, which need not be number 0.
    const BackBufferTarget target = context->BackBuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, kSize, kSize);
    glUseProgram(program);
    // glUniform calls act on the program in use, so this has to come after glUseProgram. The two
    // locations below are looked up once to keep name searches out of the loop.
    glUniform1i(glGetUniformLocation(program, "u_sampler0"), 0);
    const GLint wvp = glGetUniformLocation(program, "u_wvp");
    const GLint alphaRef = glGetUniformLocation(program, "u_alphaRef");
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < kDrawsPerFrame; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[static_cast<std::size_t>(i) % textures.size()]);
            const Matrix4 world = WorldOf(i);
            // GL_FALSE passes the floats as stored. The shader multiplies the matrix by a column
            // vector, so the translation has to lie in elements 12 to 14.
            glUniformMatrix4fv(wvp, 1, GL_FALSE, world.m.data());
            if (i & 1)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            glUniform1f(alphaRef, static_cast<float>(i & 3));
            // Six 16-bit indices are the two triangles of the device's draw; the null pointer
            // means offset 0 in the bound element buffer.
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
    // The GL objects are deleted by hand while the context is alive, since it is destroyed on
    // return.
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(4, textures.data());
    glDeleteProgram(program);
}
BENCHMARK(BM_GfxDeviceIndexedDrawsBaseline_rawGL)->Unit(benchmark::kMillisecond);

}  // namespace
