#pragma once
// The graphics device: the Direct3D 9 calls the renderer makes, over OpenGL
// 3.3 core. Setters record values; draws resolve what changed since the last
// draw into GL state, through a shadow that keeps any GL call from repeating
// a value in force. Direct3D's conventions hold at this interface and stay
// inside: clip-space depth 0..w, viewports, scissor rectangles, read-backs and
// texture targets top-down, culling by Direct3D's winding on every target,
// pixel centres on which a one-texel-per-pixel quad needs no half-pixel
// offset. The device draws into the current context; it owns no window.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gfx/buffer.h"
#include "platform/gfx/caps.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device_state.h"
#include "platform/gfx/ff_program.h"
#include "platform/gfx/gl_state.h"
#include "platform/gfx/pixel_shader.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/types.h"
#include "platform/gfx/vertex_declaration.h"

namespace vt::gfx {

// Counters for tests and benchmarks.
struct DeviceStats {
    std::uint64_t draws = 0;
    std::uint64_t programSwitches = 0;
    std::uint64_t uniformUploads = 0;
};

class Device {
public:
    // The context must be current on the calling thread and stay so while
    // the device is used. Null, with the reason in `error`, when the
    // context's GL lacks what the device needs.
    static std::unique_ptr<Device> Create(Context& context, std::string* error = nullptr);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const Caps& GetDeviceCaps() const { return m_caps; }
    bool CheckDeviceFormat(std::uint32_t usage, ResourceType type, Format format) const
    {
        return IsFormatSupported(usage, type, format);
    }

    // Resources; null when the arguments ask for something the device has
    // not (a format, a usage, a zero size).
    std::unique_ptr<Texture> CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                           std::uint32_t usage, Format format, Pool pool);
    std::unique_ptr<Surface> CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, Format format);
    std::unique_ptr<VertexBuffer> CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, Pool pool);
    std::unique_ptr<IndexBuffer> CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format,
                                                   Pool pool);
    std::unique_ptr<VertexDeclaration> CreateVertexDeclaration(std::span<const VertexElement> elements);
    // A pixel shader from our assembler's output; null, with GL's log in
    // `error`, when GL will not compile it.
    std::unique_ptr<PixelShader> CreatePixelShader(const PixelShaderCode& code, std::string* error = nullptr);

    // A GL device is never lost: these always succeed. Reset takes the
    // context's current back-buffer size and returns every state to its
    // default, as a Direct3D reset does.
    bool TestCooperativeLevel() const { return true; }
    bool Reset();
    // Vertices are always processed the same way; the switch is kept only
    // so that it reads back.
    void SetSoftwareVertexProcessing(bool software) { m_softwareVertexProcessing = software; }
    bool GetSoftwareVertexProcessing() const { return m_softwareVertexProcessing; }
    // On a context whose state others change, BeginScene forgets what the
    // device has sent so that the scene starts from a known state.
    void BeginScene();
    void EndScene() {}
    void Present();
    // Forget every GL value sent, so the next draw sends all again.
    void InvalidateGlState();

    // Render targets. Setting render target 0 resets the viewport and the
    // scissor rectangle to the whole surface. Null leaves the back buffer.
    Surface* GetBackBuffer() { return m_backBuffer.get(); }
    Surface* GetRenderTarget(std::uint32_t index) const { return index == 0 ? m_state.renderTarget : nullptr; }
    bool SetRenderTarget(std::uint32_t index, Surface* surface);
    Surface* GetDepthStencilSurface() const { return m_state.depthStencil; }
    void SetDepthStencilSurface(Surface* surface);
    // The back buffer's own depth-stencil surface.
    Surface* GetAutoDepthStencilSurface() { return m_backBufferDepth.get(); }

    void SetRenderState(RenderState state, std::uint32_t value);
    std::uint32_t GetRenderState(RenderState state) const { return m_state.Render(state); }
    void SetTextureStageState(std::uint32_t stage, TextureStageState type, std::uint32_t value);
    std::uint32_t GetTextureStageState(std::uint32_t stage, TextureStageState type) const;
    void SetSamplerState(std::uint32_t sampler, SamplerState type, std::uint32_t value);
    std::uint32_t GetSamplerState(std::uint32_t sampler, SamplerState type) const;
    void SetTexture(std::uint32_t stage, Texture* texture);
    Texture* GetTexture(std::uint32_t stage) const { return stage < kMaxTextureStages ? m_state.textures[stage] : nullptr; }

    // Matrices in the game's layout (row-major, row vectors, p' = p * M).
    void SetTransform(TransformState state, const Matrix4& matrix);
    Matrix4 GetTransform(TransformState state) const;
    // Null returns to the fixed-function combiner.
    void SetPixelShader(PixelShader* shader);
    PixelShader* GetPixelShader() const { return m_state.pixelShader; }
    // `count` four-float registers from `start`; false (nothing set) when
    // they run past the last register.
    bool SetPixelShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count);
    bool GetPixelShaderConstantF(std::uint32_t start, float* data, std::uint32_t count) const;

    void SetMaterial(const Material& material);
    const Material& GetMaterial() const { return m_state.material; }
    bool SetLight(std::uint32_t index, const Light& light);
    bool LightEnable(std::uint32_t index, bool enable);
    bool GetLight(std::uint32_t index, Light& light) const;
    bool GetLightEnable(std::uint32_t index) const { return index < kMaxLights && m_state.lightEnabled[index]; }

    // In pixels of the render target, y from the top.
    void SetViewport(const Viewport& viewport);
    const Viewport& GetViewport() const { return m_state.viewport; }
    void SetScissorRect(const Rect& rect);
    const Rect& GetScissorRect() const { return m_state.scissor; }

    void SetVertexDeclaration(VertexDeclaration* declaration);
    VertexDeclaration* GetVertexDeclaration() const { return m_state.declaration; }
    bool SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset, std::uint32_t stride);
    void SetIndices(IndexBuffer* indices);

    // Clears the viewport (cut by the scissor rectangle while the scissor
    // test is on), or the given rectangles within it.
    bool Clear(std::span<const Rect> rects, std::uint32_t flags, Color color, float z, std::uint32_t stencil);
    bool DrawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount);
    bool DrawIndexedPrimitive(PrimitiveType type, std::int32_t baseVertexIndex, std::uint32_t minIndex,
                              std::uint32_t numVertices, std::uint32_t startIndex, std::uint32_t primitiveCount);
    // Draws vertices from memory; stream 0 is unbound afterwards.
    bool DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                         std::uint32_t stride);

    // Copies a colour surface of format A8R8G8B8 or X8R8G8B8 (the back
    // buffer or a render-target texture) into memory, top row first, as
    // A8R8G8B8 texels (bytes B, G, R, A; alpha 255 for X8R8G8B8). `out`
    // holds height rows of `pitch` bytes.
    bool ReadSurface(Surface* surface, std::span<std::byte> out, std::uint32_t pitch);
    // Copies a rectangle between colour surfaces (back buffer, texture level
    // 0 of an A8R8G8B8 or X8R8G8B8 texture), scaling with the filter. A
    // lockable destination's CPU copy follows.
    bool StretchRect(Surface* source, const Rect* sourceRect, Surface* destination, const Rect* destinationRect,
                     TextureFilter filter);

    // --- the frame's signature ---
    // While signing, every clear, draw and copy folds what it does (its
    // arguments, every state it is made with, the vertices given from
    // memory, the revision of the resources' contents) into the frame's
    // signature: two frames of equal signatures draw the same picture. A
    // probe signs without drawing: nothing reaches GL and nothing is
    // presented, so a frame that would repeat the last one costs no
    // rasterising. A read-back during a probe fails and spoils it.
    enum class SignMode : std::uint8_t { Off, Sign, Probe };
    void BeginSigning(SignMode mode);
    // The signature since BeginSigning; nullopt when the probe was spoilt.
    std::optional<std::uint64_t> EndSigning();
    SignMode Signing() const { return m_signMode; }
    // During the probe begun now: every draw whose fixed-function program is
    // not compiled yet compiles it and is drawn once into an empty scissor
    // rectangle, so that the driver, too, readies the program for the very
    // states of the draw; no pixel changes. A probe of a node's first frame
    // made while the node loads thus takes the compiling off that frame.
    void PrimeNewProgramsWhileProbing() { m_priming = m_signMode == SignMode::Probe; }
    // Draws primed so far.
    std::uint64_t PrimedDraws() const { return m_primed; }
    // Any resource made, freed or written: the contents the signature cannot see.
    void NoteContentChange() { ++m_contentRevision; }

    const DeviceStats& Stats() const { return m_stats; }
    std::size_t ProgramCount() const { return m_programs.Size(); }
    // The key of the program the next draw would use with the states now
    // set: a renderer records the keys of a node's materials while it loads
    // them and compiles them all ahead with WarmUpPrograms, so that the
    // first frames do not stop to compile.
    FfProgramKey CurrentProgramKey() const;
    bool HasProgram(const FfProgramKey& key) const { return m_programs.Contains(key); }
    // Compiles the programs of the keys not yet compiled; returns how many
    // it compiled. Keys naming a pixel shader that is gone are skipped.
    std::size_t WarmUpPrograms(std::span<const FfProgramKey> keys);
    GlState& Gl() { return m_gl; }
    Context& GetContext() { return m_context; }

private:
    friend class DeviceChild;
    explicit Device(Context& context);
    void Register(DeviceChild* child)
    {
        m_children.insert(child);
        NoteContentChange();
    }
    void Unregister(DeviceChild* child);
    void Initialise();
    void ResetStateToDefaults();

    enum Dirty : std::uint32_t {
        kFramebuffer = 1u << 0,
        kViewport = 1u << 1,
        kScissor = 1u << 2,
        kBlend = 1u << 3,
        kDepthStencil = 1u << 4,
        kRaster = 1u << 5,
        kColorMask = 1u << 6,
        kProgram = 1u << 7,
        kVertexInput = 1u << 8,
        kIndices = 1u << 9,
        kAll = (1u << 10) - 1,
    };
    void MarkUniforms(UniformGroup group) { m_serials[static_cast<std::size_t>(group)] = ++m_serialCounter; }
    bool PrepareDraw();
    // Folds a call and the state it reads into the signature.
    enum class SignedCall : std::uint8_t { Clear = 1, Draw, DrawIndexed, DrawFromMemory, Copy };
    void SignCall(SignedCall call, std::span<const std::byte> arguments);
    bool Probing() const { return m_signMode == SignMode::Probe; }
    bool ShouldPrime() const;
    template <class Draw>
    void Prime(Draw draw);
    bool DrawArraysNow(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount);
    void ApplyFramebuffer();
    void ApplyViewport();
    void ApplyScissor();
    void ApplyBlend();
    void ApplyDepthStencil();
    void ApplyRaster();
    bool ApplyVertexInput();
    void ApplyProgram();
    void ApplyUniforms(FfProgram& program);
    void ApplyTextures();
    void ApplySampler(std::uint32_t stage);
    void ResetViewportAndScissorToTarget();

    struct FramebufferEntry {
        const Surface* colour = nullptr;
        const Surface* depth = nullptr;
        std::uint32_t depthRenderbuffer = 0;
        std::uint32_t framebuffer = 0;
    };
    // The framebuffer object that draws into a texture surface with the
    // given depth surface (null for none).
    std::uint32_t FramebufferFor(Surface* colour, Surface* depth);
    std::uint32_t DepthRenderbufferOf(const Surface* depth) const;
    // The GL framebuffer of a colour surface, and whether it is stored top-down.
    bool FramebufferOfColour(Surface* surface, std::uint32_t& framebuffer, bool& topDown);

    struct SamplerValues {
        std::array<std::int32_t, 3> wrap{};
        std::int32_t minFilter = 0, magFilter = 0;
        float minLod = 0, lodBias = 0;
        std::uint32_t border = 0;
        bool known = false;
    };

    Context& m_context;
    Caps m_caps;
    GlState m_gl;
    DeviceState m_state;
    std::unordered_set<DeviceChild*> m_children;
    std::unique_ptr<Surface> m_backBuffer;
    std::unique_ptr<Surface> m_backBufferDepth;
    std::unique_ptr<VertexBuffer> m_upBuffer;
    FfProgramCache m_programs;
    std::vector<FramebufferEntry> m_framebuffers;

    std::uint32_t m_vao = 0;
    std::array<std::uint32_t, kMaxTextureStages> m_samplers{};
    std::array<SamplerValues, kMaxTextureStages> m_samplerValues{};

    std::uint32_t m_dirty = kAll;
    std::uint32_t m_dirtyTextures = 0xFF;
    std::uint32_t m_dirtySamplers = 0xFF;
    std::uint32_t m_enabledAttributes = 0;
    bool m_enabledAttributesKnown = false;
    std::array<std::uint64_t, kUniformGroupCount> m_serials{};
    std::uint64_t m_serialCounter = 0;
    FfProgram* m_program = nullptr;

    // Resolved render target.
    bool m_flipY = false;
    std::uint32_t m_targetWidth = 0;
    std::uint32_t m_targetHeight = 0;
    bool m_targetHasAlpha = false;
    bool m_hasDepth = false;
    bool m_hasStencil = false;

    // Pixel shaders by serial, for programs made ahead from keys.
    std::unordered_map<std::uint32_t, PixelShader*> m_pixelShaders;
    std::uint32_t m_pixelShaderSerial = 0;

    // Derived matrices, made once per change.
    bool m_blendMatricesStale = true;
    std::uint32_t m_blendMatricesMade = 0;
    std::array<float, 16 * kMaxWorldMatrices> m_blendWorldView{};
    std::array<float, 9 * kMaxWorldMatrices> m_blendNormal{};
    bool m_transformsStale = true;
    bool m_normalMatrixStale = true;
    std::array<float, 16> m_wvp{};
    std::array<float, 16> m_worldView{};
    std::array<float, 9> m_normalMatrix{};

    bool m_softwareVertexProcessing = false;
    DeviceStats m_stats;
    SignMode m_signMode = SignMode::Off;
    std::uint64_t m_signature = 0;
    bool m_signatureSpoilt = false;
    bool m_priming = false;
    std::uint64_t m_primed = 0;
    std::uint64_t m_contentRevision = 0;
};

}  // namespace vt::gfx
