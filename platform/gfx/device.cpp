/*
 * Carries a Direct3D 9 style fixed-function device over to OpenGL 3.3. Setters write into m_state
 * and mark what they touch: bits in m_dirty, bits for each texture stage, or a uniform group. GL
 * hears of it when a draw calls PrepareDraw, which resolves the marked parts in a set order.
 * Resources are tracked as children, and Unregister takes one out of the state that points to it.
 * A second path folds calls and the state they read into a signature, and a probe does this
 * instead of drawing. Clears and copies bypass part of the resolving and mark what they disturbed.
 */
#include "platform/gfx/device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/gfx/gl_check.h"

namespace vt::gfx {

namespace {

GLenum GlCompare(std::uint32_t func)
{
    switch (static_cast<Cmp>(func)) {
    case Cmp::Never:
        return GL_NEVER;
    case Cmp::Less:
        return GL_LESS;
    case Cmp::Equal:
        return GL_EQUAL;
    case Cmp::LessEqual:
        return GL_LEQUAL;
    case Cmp::Greater:
        return GL_GREATER;
    case Cmp::NotEqual:
        return GL_NOTEQUAL;
    case Cmp::GreaterEqual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// The names cross over: Direct3D's saturating IncrSat is GL_INCR, which stops at the top value,
// while its plain Incr wraps round and is GL_INCR_WRAP. The same holds for the two decrements.
// Values without a case keep the stencil as it is.
GLenum GlStencilOp(std::uint32_t op)
{
    switch (static_cast<StencilOp>(op)) {
    case StencilOp::Zero:
        return GL_ZERO;
    case StencilOp::Replace:
        return GL_REPLACE;
    case StencilOp::IncrSat:
        return GL_INCR;
    case StencilOp::DecrSat:
        return GL_DECR;
    case StencilOp::Invert:
        return GL_INVERT;
    case StencilOp::Incr:
        return GL_INCR_WRAP;
    case StencilOp::Decr:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

// A blend factor; the destination's alpha reads as 1 on targets without
// alpha, as on Direct3D's X8R8G8B8 surfaces.
GLenum GlBlend(std::uint32_t factor, bool targetHasAlpha)
{
    // The two combined factors have no case, as ResolveBlend handles them when they stand as the
    // source. A factor without a case becomes GL_ONE.
    switch (static_cast<Blend>(factor)) {
    case Blend::Zero:
        return GL_ZERO;
    case Blend::One:
        return GL_ONE;
    case Blend::SrcColor:
        return GL_SRC_COLOR;
    case Blend::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha:
        return targetHasAlpha ? GL_DST_ALPHA : GL_ONE;
    case Blend::InvDestAlpha:
        return targetHasAlpha ? GL_ONE_MINUS_DST_ALPHA : GL_ZERO;
    case Blend::DestColor:
        return GL_DST_COLOR;
    case Blend::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    case Blend::BlendFactor:
        return GL_CONSTANT_COLOR;
    case Blend::InvBlendFactor:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum GlBlendOp(std::uint32_t op)
{
    switch (static_cast<BlendOp>(op)) {
    case BlendOp::Subtract:
        return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min:
        return GL_MIN;
    case BlendOp::Max:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Source and destination factors, with the two combined factors resolved.
void ResolveBlend(std::uint32_t src, std::uint32_t dst, bool targetHasAlpha, GLenum& glSrc, GLenum& glDst)
{
    // A combined factor in the source sets both sides, and dst is ignored.
    if (src == Value(Blend::BothSrcAlpha)) {
        glSrc = GL_SRC_ALPHA;
        glDst = GL_ONE_MINUS_SRC_ALPHA;
    } else if (src == Value(Blend::BothInvSrcAlpha)) {
        glSrc = GL_ONE_MINUS_SRC_ALPHA;
        glDst = GL_SRC_ALPHA;
    } else {
        glSrc = GlBlend(src, targetHasAlpha);
        glDst = GlBlend(dst, targetHasAlpha);
    }
}

// MirrorOnce mirrors about zero and then clamps, which GL 3.3 has only as an extension. Without it
// the fallback clamps to the edge, which differs for negative coordinates: -0.3 then reads the
// edge instead of 0.3.
GLint GlWrap(std::uint32_t address)
{
    switch (static_cast<TextureAddress>(address)) {
    case TextureAddress::Mirror:
        return GL_MIRRORED_REPEAT;
    case TextureAddress::Clamp:
        return GL_CLAMP_TO_EDGE;
    case TextureAddress::Border:
        return GL_CLAMP_TO_BORDER;
    case TextureAddress::MirrorOnce:
        return epoxy_has_gl_extension("GL_ARB_texture_mirror_clamp_to_edge") ? GL_MIRROR_CLAMP_TO_EDGE
                                                                              : GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

bool IsLinear(std::uint32_t filter)
{
    return filter != Value(TextureFilter::None) && filter != Value(TextureFilter::Point);
}

// Returns the number of vertices and sets mode. Ten triangles need 30 vertices as a list and 12 as
// a strip or fan, where each triangle after the first adds one. An unknown type gives 0, which the
// draw calls take as a failure.
std::uint32_t VertexCount(PrimitiveType type, std::uint32_t primitives, GLenum& mode)
{
    switch (type) {
    case PrimitiveType::PointList:
        mode = GL_POINTS;
        return primitives;
    case PrimitiveType::LineList:
        mode = GL_LINES;
        return primitives * 2;
    case PrimitiveType::LineStrip:
        mode = GL_LINE_STRIP;
        return primitives + 1;
    case PrimitiveType::TriangleList:
        mode = GL_TRIANGLES;
        return primitives * 3;
    case PrimitiveType::TriangleStrip:
        mode = GL_TRIANGLE_STRIP;
        return primitives + 2;
    case PrimitiveType::TriangleFan:
        mode = GL_TRIANGLE_FAN;
        return primitives + 2;
    }
    mode = GL_TRIANGLES;
    return 0;
}

// Splits a colour packed as 0xAARRGGBB into red, green, blue, alpha from 0 to 1, the order GL
// wants. 0x80FF0000 becomes 1, 0, 0 and about 0.5.
std::array<float, 4> Unpack(Color c)
{
    auto ch = [c](int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    return {ch(16), ch(8), ch(0), ch(24)};
}

// Inverse of the upper 3x3 of a row-major matrix, row-major; the identity
// when it is singular.
std::array<float, 9> InverseUpper3x3(const Matrix4& m)
{
    const double a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const double d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const double g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The determinant grows with the cube of the scale: a uniform scale of 1e-6 gives 1e-18 and is
    // still inverted, one of 1e-7 gives 1e-21 and yields the identity. That keeps a division by
    // zero out of the normal matrices.
    if (std::abs(det) < 1e-20)
        return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double k = 1.0 / det;
    return {static_cast<float>((e * i - f * h) * k), static_cast<float>((c * h - b * i) * k),
            static_cast<float>((b * f - c * e) * k), static_cast<float>((f * g - d * i) * k),
            static_cast<float>((a * i - c * g) * k), static_cast<float>((c * d - a * f) * k),
            static_cast<float>((d * h - e * g) * k), static_cast<float>((b * g - a * h) * k),
            static_cast<float>((a * e - b * d) * k)};
}

}  // namespace

// The context must be current on the calling thread, since the version query and all of Initialise
// talk to GL directly. epoxy reports the version as major times ten plus minor, so 33 is 3.3. On
// failure the result is null and error, if given, says why.
std::unique_ptr<Device> Device::Create(Context& context, std::string* error)
{
    if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0) {
        if (error)
            *error = "the current context is not desktop OpenGL 3.3 or later";
        return nullptr;
    }
    std::unique_ptr<Device> device(new Device(context));
    device->Initialise();
    return device;
}

Device::Device(Context& context) : m_context(context) {}

void Device::Initialise()
{
    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    m_caps = FullCaps(static_cast<std::uint32_t>(maxSize));
    glGenVertexArrays(1, &m_vao);
    glGenSamplers(static_cast<GLsizei>(m_samplers.size()), m_samplers.data());
    // Rows are packed tightly in both directions. GL's default alignment of 4 would pad a 5-texel
    // row of a one-byte format to 8 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    const BackBufferTarget target = m_context.BackBuffer();
    // The two surfaces stand for the context's framebuffer: drawing code tells them by their kind
    // and asks the context for the GL names. They must exist before ResetStateToDefaults, which
    // makes them the current targets.
    m_backBuffer = std::make_unique<Surface>(*this, SurfaceKind::BackBuffer,
                                             SurfaceDesc{Format::X8R8G8B8, Usage::RenderTarget, Pool::Default,
                                                         target.width, target.height});
    m_backBufferDepth = std::make_unique<Surface>(*this, SurfaceKind::BackBufferDepth,
                                                  SurfaceDesc{Format::D24S8, Usage::DepthStencil, Pool::Default,
                                                              target.width, target.height});
    ResetStateToDefaults();
    DebugCheckGl("Device::Initialise");
}

Device::~Device()
{
    // The device's own surfaces and stream buffer go while the program cache, the framebuffer list
    // and the state are still whole, because Unregister works on these.
    m_upBuffer.reset();
    m_backBuffer.reset();
    m_backBufferDepth.reset();
    // What the owner still holds outlives the device as empty shells.
    for (DeviceChild* child : m_children) {
        // The link to the device is cut after the release, so ReleaseGl still finds its device.
        child->ReleaseGl();
        child->m_device = nullptr;
    }
    m_children.clear();
    m_programs.Clear();
    for (const FramebufferEntry& e : m_framebuffers)
        glDeleteFramebuffers(1, &e.framebuffer);
    glDeleteSamplers(static_cast<GLsizei>(m_samplers.size()), m_samplers.data());
    glDeleteVertexArrays(1, &m_vao);
}

// The targets are set after SetDefaults because the viewport and scissor take their size from the
// render target. Everything is then marked by hand, since setters that compare first skip
// unchanged values and could leave GL behind.
void Device::ResetStateToDefaults()
{
    m_state.SetDefaults();
    m_state.renderTarget = m_backBuffer.get();
    m_state.depthStencil = m_backBufferDepth.get();
    ResetViewportAndScissorToTarget();
    m_dirty = kAll;
    m_dirtyTextures = m_dirtySamplers = 0xFF;
    m_transformsStale = true;
    for (std::size_t g = 0; g < kUniformGroupCount; ++g)
        MarkUniforms(static_cast<UniformGroup>(g));
}

// Takes up the context's present size and returns to the default state. The surfaces are resized
// first, as ResetStateToDefaults reads the viewport size from them.
bool Device::Reset()
{
    const BackBufferTarget target = m_context.BackBuffer();
    m_backBuffer->SetSize(target.width, target.height);
    m_backBufferDepth->SetSize(target.width, target.height);
    InvalidateGlState();
    ResetStateToDefaults();
    return true;
}

// Forgets what GL is believed to hold, while m_state keeps what the caller set, so the next draw
// sends it again. Uniforms are not marked: their values live in the device's own program objects,
// which other code's state changes do not reach. Clearing m_program makes PrepareDraw choose and
// bind a program anew.
void Device::InvalidateGlState()
{
    m_gl.Invalidate();
    for (auto& s : m_samplerValues)
        s.known = false;
    m_enabledAttributesKnown = false;
    m_program = nullptr;
    m_dirty = kAll;
    m_dirtyTextures = m_dirtySamplers = 0xFF;
    // Pixel storage is context-wide and not resent by draws, so it is put right at once; a row
    // length left by other code would shear the next upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Does nothing for a context the device has to itself. For a shared one the cached GL state is
// dropped each scene, because the other code's changes cannot be seen from here.
void Device::BeginScene()
{
    if (m_context.SharesGlState()) {
        // The owner may also have resized its framebuffer.
        const BackBufferTarget target = m_context.BackBuffer();
        if (target.width != m_backBuffer->GetDesc().width || target.height != m_backBuffer->GetDesc().height) {
            m_backBuffer->SetSize(target.width, target.height);
            m_backBufferDepth->SetSize(target.width, target.height);
        }
        InvalidateGlState();
    }
}

void Device::Present()
{
    if (!Probing())
        m_context.Present();
}

// ---------------------------------------------------------------------------
// The frame's signature

namespace {

// A 64-bit word-wise mix: fast enough to fold every state of every draw.
std::uint64_t Fold(std::uint64_t hash, std::span<const std::byte> bytes)
{
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 29;
    }
    // The tail starts from the length, so runs of zero bytes of different lengths fold
    // differently, and an empty span is still folded. Of 11 bytes, the last 3 give 11 shifted up
    // by 24 bits with those three bytes below it.
    std::uint64_t tail = bytes.size();
    for (; i < bytes.size(); ++i)
        tail = tail << 8 | std::to_integer<std::uint64_t>(bytes[i]);
    hash = (hash ^ tail) * kPrime;
    return hash ^ (hash >> 31);
}

// The records folded as bytes are fields of four bytes without padding, so
// no byte of them is left unset.
static_assert(sizeof(Material) == 17 * 4 && sizeof(Light) == 26 * 4 && sizeof(Viewport) == 6 * 4 &&
              sizeof(Rect) == 4 * 4 && sizeof(Matrix4) == 16 * 4);

// Folds the raw bytes of a value, so its type must have no padding; equal values with different
// padding bytes would get different signatures. The assertion inside checks copying alone, while
// the sizes of the structs in use are checked above.
template <class T>
std::uint64_t FoldValue(std::uint64_t hash, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return Fold(hash, std::as_bytes(std::span(&value, 1)));
}

}  // namespace

// A draw is primed when priming is on and the cache has no program for the present state. Once it
// has one, further draws with the same key are not primed.
bool Device::ShouldPrime() const
{
    return m_priming && !m_programs.Contains(CurrentProgramKey());
}

// Runs one draw during a probe and restores what it touched. Signing is switched off meanwhile,
// because draw may re-enter a public draw call, which would otherwise be probed again and prime
// without end. The mode goes back to Probe, which is right as the callers prime only while
// probing.
template <class Draw>
void Device::Prime(Draw draw)
{
    // Drawn for real into an empty scissor rectangle: the driver readies the
    // program for exactly these states, and no pixel changes.
    const Rect scissor = m_state.scissor;
    const std::uint32_t test = m_state.Render(RenderState::ScissorTestEnable);
    // The fields are written directly, past the setters, so kScissor has to be marked by hand:
    // once here, and again after the draw, which clears the marks.
    m_state.scissor = {};
    m_state.renderStates[Value(RenderState::ScissorTestEnable)] = 1;
    m_dirty |= kScissor;
    const std::uint64_t signature = m_signature;
    m_signMode = SignMode::Off;
    draw();
    m_signMode = SignMode::Probe;
    m_signature = signature;
    m_state.scissor = scissor;
    m_state.renderStates[Value(RenderState::ScissorTestEnable)] = test;
    m_dirty |= kScissor;
    ++m_primed;
}

// The start value is fixed, so two runs with the same calls and state end in the same signature.
// In a probe the calls are signed and not carried out; in another signing mode they are signed and
// then carried out.
void Device::BeginSigning(SignMode mode)
{
    m_signMode = mode;
    m_signature = 0xcbf29ce484222325ull;
    m_signatureSpoilt = false;
}

// Gives the signature, or nothing when a ReadSurface during a probe asked for pixels that were not
// drawn. Ending also switches priming off, so it has to be asked for anew.
std::optional<std::uint64_t> Device::EndSigning()
{
    const bool spoilt = m_signatureSpoilt;
    m_signMode = SignMode::Off;
    m_priming = false;
    if (spoilt)
        return std::nullopt;
    return m_signature;
}

// Folds one call with the state it depends on into the running signature. It reads m_state, not
// GL, and so works without a draw being resolved. The result feeds the next call, so order
// matters: the same two draws swapped give another signature.
void Device::SignCall(SignedCall call, std::span<const std::byte> arguments)
{
    const auto tag = static_cast<std::uint64_t>(call);
    // What the call reads: a clear reads no vertices, textures or shaders; a
    // draw from memory reads no bound vertex or index buffers, a plain draw
    // no index buffer.
    const bool draws = call != SignedCall::Clear && call != SignedCall::Copy;
    const bool readsStreams = call == SignedCall::Draw || call == SignedCall::DrawIndexed;
    const bool readsIndices = call == SignedCall::DrawIndexed;
    std::uint64_t h = FoldValue(m_signature, tag);
    h = Fold(h, arguments);
    const DeviceState& st = m_state;
    h = Fold(h, std::as_bytes(std::span(st.renderStates)));
    for (const auto& stage : st.stageStates)
        h = Fold(h, std::as_bytes(std::span(stage)));
    for (const auto& sampler : st.samplerStates)
        h = Fold(h, std::as_bytes(std::span(sampler)));
    // Resources count by address, here and below. A change inside one has to show through
    // m_contentRevision, folded at the end.
    if (draws)
        for (const Texture* texture : st.textures)
            h = FoldValue(h, reinterpret_cast<std::uintptr_t>(texture));
    // The matrices of vertex blending count only where vertices are blended:
    // a skinned mesh's last pose left in them does not change other draws.
    const bool blending = st.Render(RenderState::VertexBlend) != 0 || st.Render(RenderState::IndexedVertexBlendEnable) != 0;
    h = Fold(h, std::as_bytes(blending ? std::span(st.worlds) : std::span(st.worlds).first(1)));
    h = FoldValue(h, st.view);
    h = FoldValue(h, st.projection);
    h = Fold(h, std::as_bytes(std::span(st.textureMatrices)));
    h = FoldValue(h, st.material);
    h = Fold(h, std::as_bytes(std::span(st.lights)));
    h = Fold(h, std::as_bytes(std::span(st.lightEnabled)));
    h = FoldValue(h, st.viewport);
    h = FoldValue(h, st.scissor);
    if (draws) {
        h = FoldValue(h, reinterpret_cast<std::uintptr_t>(st.declaration));
        h = FoldValue(h, reinterpret_cast<std::uintptr_t>(st.pixelShader));
    }
    if (readsStreams)
        for (const StreamBinding& stream : st.streams) {
            h = FoldValue(h, reinterpret_cast<std::uintptr_t>(stream.buffer));
            h = FoldValue(h, stream.offset);
            h = FoldValue(h, stream.stride);
        }
    if (readsIndices)
        h = FoldValue(h, reinterpret_cast<std::uintptr_t>(st.indices));
    h = Fold(h, std::as_bytes(std::span(st.pixelConstants)));
    h = FoldValue(h, reinterpret_cast<std::uintptr_t>(st.renderTarget));
    h = FoldValue(h, reinterpret_cast<std::uintptr_t>(st.depthStencil));
    // The window's framebuffer may be made anew (a resize) and start empty.
    const BackBufferTarget target = m_context.BackBuffer();
    h = FoldValue(h, target.framebuffer);
    h = FoldValue(h, target.width);
    h = FoldValue(h, target.height);
    if (m_backBuffer) {
        h = FoldValue(h, m_backBuffer->GetDesc().width);
        h = FoldValue(h, m_backBuffer->GetDesc().height);
    }
    h = FoldValue(h, m_contentRevision);
    m_signature = h;
}

// Removes a child from the places that may point to it and marks what must be resolved again. The
// child is compared by address alone and none of its methods are called, so it may already be
// partly destroyed.
void Device::Unregister(DeviceChild* child)
{
    m_children.erase(child);
    // A later resource could be given the same address, and signatures fold addresses; the noted
    // change keeps the two apart.
    NoteContentChange();
    for (auto it = m_pixelShaders.begin(); it != m_pixelShaders.end(); ++it) {
        if (static_cast<DeviceChild*>(it->second) != child)
            continue;
        if (m_state.pixelShader == it->second) {
            m_state.pixelShader = nullptr;
            m_dirty |= kProgram;
        }
        // This test reads the program's key, so it comes before ForgetPixelShader, which may
        // destroy the program that m_program points to.
        if (m_program && m_program->Key().pixelShader == it->first)
            m_program = nullptr;
        m_programs.ForgetPixelShader(it->first);
        // GL may hand out a deleted program's name again; without this, UseProgram could take the
        // new program for the one already bound.
        m_gl.ForgetCurrentProgram();
        m_pixelShaders.erase(it);
        break;
    }
    for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
        // One texture may be bound to several stages, so the loop runs on after a hit. A stage
        // going empty also changes the program key, hence kProgram.
        if (m_state.textures[s] && static_cast<DeviceChild*>(m_state.textures[s]) == child) {
            m_state.textures[s] = nullptr;
            m_dirtyTextures |= 1u << s;
            m_dirty |= kProgram;
        }
    }
    for (auto& stream : m_state.streams) {
        if (stream.buffer && static_cast<DeviceChild*>(stream.buffer) == child) {
            stream.buffer = nullptr;
            m_dirty |= kVertexInput;
        }
    }
    if (m_state.indices && static_cast<DeviceChild*>(m_state.indices) == child) {
        m_state.indices = nullptr;
        m_dirty |= kIndices;
    }
    if (m_state.declaration && static_cast<DeviceChild*>(m_state.declaration) == child) {
        m_state.declaration = nullptr;
        m_dirty |= kVertexInput | kProgram;
    }
    // While the destructor resets m_backBuffer the pointer is already null here, so the target
    // becomes null. ApplyFramebuffer reads a null target as the back buffer.
    if (m_state.renderTarget && static_cast<DeviceChild*>(m_state.renderTarget) == child) {
        // As if the back buffer had been set: the viewport a vanished
        // target left behind would cut the frame.
        m_state.renderTarget = m_backBuffer ? m_backBuffer.get() : nullptr;
        m_dirty |= kFramebuffer;
        ResetViewportAndScissorToTarget();
    }
    if (m_state.depthStencil && static_cast<DeviceChild*>(m_state.depthStencil) == child) {
        m_state.depthStencil = nullptr;
        m_dirty |= kFramebuffer;
    }
    // Cached framebuffers are found by surface address, so an entry left behind could match a new
    // surface at the same address and draw into a dead texture. The name is forgotten before it is
    // deleted, for GL may reuse it.
    std::erase_if(m_framebuffers, [&](const FramebufferEntry& e) {
        const bool uses = static_cast<const DeviceChild*>(e.colour) == child ||
                          (e.depth && static_cast<const DeviceChild*>(e.depth) == child);
        if (uses) {
            m_gl.ForgetFramebuffer(e.framebuffer);
            glDeleteFramebuffers(1, &e.framebuffer);
            m_dirty |= kFramebuffer;
        }
        return uses;
    });
}

// ---------------------------------------------------------------------------
// Resources

std::unique_ptr<Texture> Device::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                               std::uint32_t usage, Format format, Pool pool)
{
    if (width == 0 || height == 0 || width > m_caps.maxTextureWidth || height > m_caps.maxTextureHeight)
        return nullptr;
    // Other usage bits are masked off before the format check. IsFormatSupported would accept a
    // depth texture, but the second test refuses depth usage, as this device attaches depth
    // through renderbuffers.
    if (!IsFormatSupported(usage & (Usage::RenderTarget | Usage::DepthStencil), ResourceType::Texture, format) ||
        (usage & Usage::DepthStencil))
        return nullptr;
    // Render targets live on the GPU only; Direct3D too keeps them out of
    // the managed pool.
    if ((usage & Usage::RenderTarget) && pool != Pool::Default)
        return nullptr;
    auto texture = std::make_unique<Texture>(*this, width, height, levels, usage, format, pool);
    DebugCheckGl("Device::CreateTexture");
    return texture;
}

std::unique_ptr<Surface> Device::CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, Format format)
{
    if (width == 0 || height == 0 || !IsFormatSupported(Usage::DepthStencil, ResourceType::Surface, format))
        return nullptr;
    auto surface = std::make_unique<Surface>(*this, SurfaceKind::DepthStencil,
                                             SurfaceDesc{format, Usage::DepthStencil, Pool::Default, width, height});
    DebugCheckGl("Device::CreateDepthStencilSurface");
    return surface;
}

std::unique_ptr<VertexBuffer> Device::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, Pool pool)
{
    if (length == 0)
        return nullptr;
    return std::make_unique<VertexBuffer>(*this, length, usage, pool);
}

std::unique_ptr<IndexBuffer> Device::CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format,
                                                       Pool pool)
{
    if (length == 0 || (format != Format::Index16 && format != Format::Index32))
        return nullptr;
    return std::make_unique<IndexBuffer>(*this, length, usage, format, pool);
}

std::unique_ptr<VertexDeclaration> Device::CreateVertexDeclaration(std::span<const VertexElement> elements)
{
    return std::make_unique<VertexDeclaration>(*this, elements);
}

std::unique_ptr<PixelShader> Device::CreatePixelShader(const PixelShaderCode& code, std::string* error)
{
    // The serial, not the address, stands for the shader in program keys. It moves on with each
    // attempt, so a key kept from a dead shader does not match a later one. The shader enters
    // m_pixelShaders only after it has compiled.
    auto shader = std::make_unique<PixelShader>(*this, code, ++m_pixelShaderSerial);
    if (!shader->GlShader()) {
        if (error)
            *error = shader->CompileLog();
        return nullptr;
    }
    m_pixelShaders.emplace(shader->Serial(), shader.get());
    DebugCheckGl("Device::CreatePixelShader");
    return shader;
}

// ---------------------------------------------------------------------------
// State setters: record, mark what the change touches.

void Device::SetPixelShader(PixelShader* shader)
{
    if (m_state.pixelShader == shader)
        return;
    m_state.pixelShader = shader;
    m_dirty |= kProgram;
}

bool Device::SetPixelShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count)
{
    // Written with a subtraction, the test holds for huge counts: with start 1 and count
    // 0xFFFFFFFF a sum would wrap to 0 and pass, whereas here count is compared with the room
    // left. A count of 0 succeeds and marks nothing.
    if (!data || start > kMaxPixelShaderConstants || count > kMaxPixelShaderConstants - start)
        return false;
    // Each constant is four floats, so data must hold 4 * count of them.
    for (std::uint32_t i = 0; i < count; ++i)
        std::copy(data + 4 * i, data + 4 * i + 4, m_state.pixelConstants[start + i].begin());
    if (count)
        MarkUniforms(UniformGroup::PixelConstants);
    return true;
}

bool Device::GetPixelShaderConstantF(std::uint32_t start, float* data, std::uint32_t count) const
{
    if (!data || start > kMaxPixelShaderConstants || count > kMaxPixelShaderConstants - start)
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        std::copy(m_state.pixelConstants[start + i].begin(), m_state.pixelConstants[start + i].end(), data + 4 * i);
    return true;
}

// Records a value and marks the part of GL state, the program choice or the uniform group it
// feeds. An index outside the table is ignored. A state that gains an effect needs a case here, or
// its change would not reach GL until something else set the same mark.
void Device::SetRenderState(RenderState state, std::uint32_t value)
{
    const std::uint32_t index = Value(state);
    if (index >= kRenderStateCount || m_state.renderStates[index] == value)
        return;
    m_state.renderStates[index] = value;
    switch (state) {
    case RenderState::ZEnable:
    case RenderState::ZWriteEnable:
    case RenderState::ZFunc:
    case RenderState::StencilEnable:
    case RenderState::StencilFail:
    case RenderState::StencilZFail:
    case RenderState::StencilPass:
    case RenderState::StencilFunc:
    case RenderState::StencilRef:
    case RenderState::StencilMask:
    case RenderState::StencilWriteMask:
    case RenderState::TwoSidedStencilMode:
    case RenderState::CcwStencilFail:
    case RenderState::CcwStencilZFail:
    case RenderState::CcwStencilPass:
    case RenderState::CcwStencilFunc:
        m_dirty |= kDepthStencil;
        break;
    case RenderState::FillMode:
    case RenderState::CullMode:
        m_dirty |= kRaster;
        break;
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
    case RenderState::BlendOp:
    case RenderState::AlphaBlendEnable:
    case RenderState::SeparateAlphaBlendEnable:
    case RenderState::SrcBlendAlpha:
    case RenderState::DestBlendAlpha:
    case RenderState::BlendOpAlpha:
    case RenderState::BlendFactor:
        m_dirty |= kBlend;
        break;
    case RenderState::ColorWriteEnable:
        m_dirty |= kColorMask;
        break;
    case RenderState::ScissorTestEnable:
        m_dirty |= kScissor;
        break;
    // These take part in the choice of program, so a change calls for another lookup, not for
    // another uniform.
    case RenderState::AlphaTestEnable:
    case RenderState::AlphaFunc:
    case RenderState::SpecularEnable:
    case RenderState::Lighting:
    case RenderState::ColorVertex:
    case RenderState::LocalViewer:
    case RenderState::NormalizeNormals:
    case RenderState::DiffuseMaterialSource:
    case RenderState::SpecularMaterialSource:
    case RenderState::AmbientMaterialSource:
    case RenderState::EmissiveMaterialSource:
    case RenderState::VertexBlend:
    case RenderState::IndexedVertexBlendEnable:
        m_dirty |= kProgram;
        break;
    // AlphaRef is a uniform, unlike AlphaFunc, so moving the reference value does not call for
    // another program.
    case RenderState::AlphaRef:
        MarkUniforms(UniformGroup::AlphaRef);
        break;
    case RenderState::TextureFactor:
        MarkUniforms(UniformGroup::TextureFactor);
        break;
    case RenderState::Ambient:
        MarkUniforms(UniformGroup::Material);
        break;
    default:
        // Recorded only: clipping, dithering, shading mode, fog, tweening
        // and the rest have no effect on this device.
        break;
    }
}

// Constants and bump values go to uniforms. The other stage states mark kProgram, as they can
// change which shader the stage needs.
void Device::SetTextureStageState(std::uint32_t stage, TextureStageState type, std::uint32_t value)
{
    const std::uint32_t index = Value(type);
    if (stage >= kMaxTextureStages || index >= kTextureStageStateCount || m_state.stageStates[stage][index] == value)
        return;
    m_state.stageStates[stage][index] = value;
    switch (type) {
    case TextureStageState::Constant:
        MarkUniforms(UniformGroup::StageConstants);
        break;
    case TextureStageState::BumpEnvMat00:
    case TextureStageState::BumpEnvMat01:
    case TextureStageState::BumpEnvMat10:
    case TextureStageState::BumpEnvMat11:
    case TextureStageState::BumpEnvLScale:
    case TextureStageState::BumpEnvLOffset:
        MarkUniforms(UniformGroup::BumpEnv);
        break;
    default:
        m_dirty |= kProgram;
        break;
    }
}

std::uint32_t Device::GetTextureStageState(std::uint32_t stage, TextureStageState type) const
{
    const std::uint32_t index = Value(type);
    return stage < kMaxTextureStages && index < kTextureStageStateCount ? m_state.stageStates[stage][index] : 0;
}

void Device::SetSamplerState(std::uint32_t sampler, SamplerState type, std::uint32_t value)
{
    const std::uint32_t index = Value(type);
    if (sampler >= kMaxTextureStages || index >= kSamplerStateCount || m_state.samplerStates[sampler][index] == value)
        return;
    m_state.samplerStates[sampler][index] = value;
    m_dirtySamplers |= 1u << sampler;
}

std::uint32_t Device::GetSamplerState(std::uint32_t sampler, SamplerState type) const
{
    const std::uint32_t index = Value(type);
    return sampler < kMaxTextureStages && index < kSamplerStateCount ? m_state.samplerStates[sampler][index] : 0;
}

void Device::SetTexture(std::uint32_t stage, Texture* texture)
{
    if (stage >= kMaxTextureStages || m_state.textures[stage] == texture)
        return;
    // Whether a stage has a texture shapes the program; which one does not.
    if ((m_state.textures[stage] == nullptr) != (texture == nullptr))
        m_dirty |= kProgram;
    m_state.textures[stage] = texture;
    m_dirtyTextures |= 1u << stage;
}

// There is no comparison with the old matrix, so each accepted call marks. World 0 serves plain
// and blended vertices and falls through to the end; worlds 1 and up feed the blend matrices alone
// and return early. Codes outside the known ranges are ignored.
void Device::SetTransform(TransformState state, const Matrix4& matrix)
{
    const auto code = Value(state);
    if (code >= Value(TransformState::World) && code < Value(TransformState::World) + kMaxWorldMatrices) {
        const std::uint32_t index = code - Value(TransformState::World);
        m_state.worlds[index] = matrix;
        m_blendMatricesStale = true;
        MarkUniforms(UniformGroup::BlendMatrices);
        if (index != 0)
            return;
    } else if (state == TransformState::View) {
        m_state.view = matrix;
        m_blendMatricesStale = true;
        // Lights are uploaded in camera space, so a new view matrix makes them out of date
        // although no light changed.
        MarkUniforms(UniformGroup::Lights);
        MarkUniforms(UniformGroup::BlendMatrices);
    } else if (state == TransformState::Projection) {
        m_state.projection = matrix;
    } else if (code >= Value(TransformState::Texture0) && code <= Value(TransformState::Texture7)) {
        m_state.textureMatrices[code - Value(TransformState::Texture0)] = matrix;
        MarkUniforms(UniformGroup::TextureMatrices);
        return;
    } else {
        return;
    }
    m_transformsStale = true;
    MarkUniforms(UniformGroup::Transforms);
}

Matrix4 Device::GetTransform(TransformState state) const
{
    const auto code = Value(state);
    if (code >= Value(TransformState::World) && code < Value(TransformState::World) + kMaxWorldMatrices)
        return m_state.worlds[code - Value(TransformState::World)];
    if (state == TransformState::View)
        return m_state.view;
    if (state == TransformState::Projection)
        return m_state.projection;
    if (code >= Value(TransformState::Texture0) && code <= Value(TransformState::Texture7))
        return m_state.textureMatrices[code - Value(TransformState::Texture0)];
    return Matrix4{};
}

void Device::SetMaterial(const Material& material)
{
    if (m_state.material == material)
        return;
    m_state.material = material;
    MarkUniforms(UniformGroup::Material);
}

bool Device::SetLight(std::uint32_t index, const Light& light)
{
    if (index >= kMaxLights)
        return false;
    if (m_state.lights[index] == light)
        return true;
    // The type of an enabled light takes part in choosing the program; for a disabled one the
    // lookup can wait, as LightEnable marks kProgram itself.
    if (m_state.lights[index].type != light.type && m_state.lightEnabled[index])
        m_dirty |= kProgram;
    m_state.lights[index] = light;
    MarkUniforms(UniformGroup::Lights);
    return true;
}

bool Device::LightEnable(std::uint32_t index, bool enable)
{
    if (index >= kMaxLights)
        return false;
    if (m_state.lightEnabled[index] != enable) {
        m_state.lightEnabled[index] = enable;
        m_dirty |= kProgram;
        MarkUniforms(UniformGroup::Lights);
    }
    return true;
}

bool Device::GetLight(std::uint32_t index, Light& light) const
{
    if (index >= kMaxLights)
        return false;
    light = m_state.lights[index];
    return true;
}

void Device::SetViewport(const Viewport& viewport)
{
    if (m_state.viewport == viewport)
        return;
    m_state.viewport = viewport;
    m_dirty |= kViewport;
    MarkUniforms(UniformGroup::Target);
}

void Device::SetScissorRect(const Rect& rect)
{
    if (m_state.scissor == rect)
        return;
    m_state.scissor = rect;
    m_dirty |= kScissor;
}

void Device::SetVertexDeclaration(VertexDeclaration* declaration)
{
    if (m_state.declaration == declaration)
        return;
    // Two declarations with equal Inputs can share a program and need just new attribute pointers.
    // A change to or from null counts as different.
    if (!m_state.declaration || !declaration || !(m_state.declaration->Inputs() == declaration->Inputs()))
        m_dirty |= kProgram;
    m_state.declaration = declaration;
    m_dirty |= kVertexInput;
}

bool Device::SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset, std::uint32_t stride)
{
    if (stream >= kMaxStreams)
        return false;
    const StreamBinding binding{buffer, offset, stride};
    if (m_state.streams[stream] == binding)
        return true;
    m_state.streams[stream] = binding;
    m_dirty |= kVertexInput;
    return true;
}

void Device::SetIndices(IndexBuffer* indices)
{
    if (m_state.indices == indices)
        return;
    m_state.indices = indices;
    m_dirty |= kIndices;
}

// ---------------------------------------------------------------------------
// Render targets

void Device::ResetViewportAndScissorToTarget()
{
    const SurfaceDesc& desc = m_state.renderTarget ? m_state.renderTarget->GetDesc() : SurfaceDesc{};
    SetViewport({0, 0, desc.width, desc.height, 0.0f, 1.0f});
    SetScissorRect({0, 0, static_cast<std::int32_t>(desc.width), static_cast<std::int32_t>(desc.height)});
}

bool Device::SetRenderTarget(std::uint32_t index, Surface* surface)
{
    // One target is supported, so indices above 0 fail. Null means the back buffer.
    if (index != 0)
        return false;
    if (!surface)
        surface = m_backBuffer.get();
    // A texture's level is accepted just when its texture was made as a render target, since GL
    // has to attach that texture to a framebuffer.
    if (surface->IsDepthStencil() || (surface->Kind() == SurfaceKind::TextureLevel &&
                                      !(surface->GetContainer() && surface->GetContainer()->IsRenderTarget())))
        return false;
    if (m_state.renderTarget != surface) {
        m_state.renderTarget = surface;
        m_dirty |= kFramebuffer;
    }
    // This runs even when the surface was already set: as in Direct3D 9, setting a target resets
    // the viewport and scissor, and a caller that wants others must set them afterwards.
    ResetViewportAndScissorToTarget();
    return true;
}

void Device::SetDepthStencilSurface(Surface* surface)
{
    // A surface that is not a depth one is ignored. Null is accepted and turns the depth and
    // stencil tests off at the next ApplyFramebuffer.
    if (surface && !surface->IsDepthStencil())
        return;
    if (m_state.depthStencil == surface)
        return;
    m_state.depthStencil = surface;
    m_dirty |= kFramebuffer;
}

// A DepthStencil surface brings its own renderbuffer. Otherwise the context's is meant, which is 0
// where the context cannot name it, and the callers then go without depth.
std::uint32_t Device::DepthRenderbufferOf(const Surface* depth) const
{
    if (!depth)
        return 0;
    if (depth->Kind() == SurfaceKind::DepthStencil)
        return depth->Renderbuffer();
    return m_context.BackBuffer().depthStencilRenderbuffer;
}

// Finds or makes the framebuffer that joins a texture's level with a depth buffer. A new one is
// left bound for drawing and a cached one is not, so a caller that wants to draw binds the result
// itself.
std::uint32_t Device::FramebufferFor(Surface* colour, Surface* depth)
{
    // Depth without a renderbuffer is turned to null before the search, so that it shares the
    // entry of a target without depth. The renderbuffer's name is part of the match because the
    // context may remake it, as a Resize does, behind the same surface.
    const std::uint32_t renderbuffer = DepthRenderbufferOf(depth);
    if (!renderbuffer)
        depth = nullptr;
    for (const FramebufferEntry& e : m_framebuffers)
        if (e.colour == colour && e.depth == depth && e.depthRenderbuffer == renderbuffer)
            return e.framebuffer;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    m_gl.BindDrawFramebuffer(framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->GetContainer()->GlName(),
                           0);
    if (renderbuffer) {
        // The stencil bits need the joint attachment point, but a buffer without them would make
        // the framebuffer incomplete there.
        const bool stencil = depth->GetDesc().format == Format::D24S8;
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, renderbuffer);
    }
    m_framebuffers.push_back({colour, depth, renderbuffer, framebuffer});
    return framebuffer;
}

// Resolves a colour surface for reading or copying. topDown tells how its rows lie: texture
// targets start with the top row, the back buffer with GL's bottom row. Texture formats other than
// the two 32-bit ones are refused, since ReadSurface counts on four bytes a pixel.
bool Device::FramebufferOfColour(Surface* surface, std::uint32_t& framebuffer, bool& topDown)
{
    if (!surface)
        return false;
    if (surface->Kind() == SurfaceKind::BackBuffer) {
        framebuffer = m_context.BackBuffer().framebuffer;
        topDown = false;
        return true;
    }
    if (surface->Kind() != SurfaceKind::TextureLevel || !surface->GetContainer())
        return false;
    const Format f = surface->GetDesc().format;
    if (f != Format::A8R8G8B8 && f != Format::X8R8G8B8)
        return false;
    framebuffer = FramebufferFor(surface, nullptr);
    // Making the framebuffer may have bound it for drawing.
    m_dirty |= kFramebuffer;
    topDown = true;
    return true;
}

// ---------------------------------------------------------------------------
// Resolving state at draw time

void Device::ApplyFramebuffer()
{
    // Cleared here because Clear calls this outside PrepareDraw, which wipes the marks itself at a
    // later point.
    m_dirty &= ~kFramebuffer;
    Surface* target = m_state.renderTarget ? m_state.renderTarget : m_backBuffer.get();
    Surface* depth = m_state.depthStencil;
    const BackBufferTarget backBuffer = m_context.BackBuffer();
    bool flip = false;
    if (target->Kind() == SurfaceKind::BackBuffer) {
        m_gl.BindDrawFramebuffer(backBuffer.framebuffer);
        // The back buffer's framebuffer is the context's; it tests against
        // its own depth buffer or none.
        const bool ownDepth = depth && depth->Kind() == SurfaceKind::BackBufferDepth && backBuffer.hasDepthStencil;
        m_hasDepth = ownDepth;
        m_hasStencil = ownDepth;
    } else {
        // Texture targets are drawn upside down in GL's terms, so that their
        // rows lie top row first, as Direct3D's do and as texture
        // coordinates expect.
        flip = true;
        m_gl.BindDrawFramebuffer(FramebufferFor(target, depth));
        const std::uint32_t renderbuffer = DepthRenderbufferOf(depth);
        m_hasDepth = renderbuffer != 0;
        m_hasStencil = renderbuffer != 0 && depth->GetDesc().format == Format::D24S8;
    }
    m_targetWidth = target->GetDesc().width;
    m_targetHeight = target->GetDesc().height;
    m_targetHasAlpha = HasAlpha(target->GetDesc().format);
    if (flip != m_flipY)
        MarkUniforms(UniformGroup::Target);
    m_flipY = flip;
    // These depend on the target: its height turns y values over, its alpha picks the blend
    // factors, its depth buffer allows the tests and its flip sets the front face.
    m_dirty |= kViewport | kScissor | kRaster | kBlend | kDepthStencil;
}

void Device::ApplyViewport()
{
    const Viewport& v = m_state.viewport;
    const auto height = static_cast<std::int32_t>(v.height);
    // Direct3D counts y from the top and GL from the bottom. On a back buffer 600 high, a viewport
    // at y 10 with height 100 starts at GL row 600 - 10 - 100 = 490; on a texture target the rows
    // already run from the top and y stays 10.
    const std::int32_t y = m_flipY ? static_cast<std::int32_t>(v.y)
                                   : static_cast<std::int32_t>(m_targetHeight) - static_cast<std::int32_t>(v.y) - height;
    m_gl.Viewport(static_cast<std::int32_t>(v.x), y, static_cast<std::int32_t>(v.width), height);
    m_gl.DepthRange(v.minZ, v.maxZ);
}

void Device::ApplyScissor()
{
    const bool on = m_state.Render(RenderState::ScissorTestEnable) != 0;
    m_gl.SetCapability(GL_SCISSOR_TEST, on);
    if (!on)
        return;
    const Rect& r = m_state.scissor;
    // The rectangle may reach outside the target or be inverted. Clamping right against left, and
    // bottom against top, keeps width and height at 0 or more, as glScissor fails on negative
    // ones: left 50 and right 20 give an empty box at 50.
    const std::int32_t left = std::clamp(r.left, 0, static_cast<std::int32_t>(m_targetWidth));
    const std::int32_t right = std::clamp(r.right, left, static_cast<std::int32_t>(m_targetWidth));
    const std::int32_t top = std::clamp(r.top, 0, static_cast<std::int32_t>(m_targetHeight));
    const std::int32_t bottom = std::clamp(r.bottom, top, static_cast<std::int32_t>(m_targetHeight));
    const std::int32_t y = m_flipY ? top : static_cast<std::int32_t>(m_targetHeight) - bottom;
    m_gl.Scissor(left, y, right - left, bottom - top);
}

void Device::ApplyBlend()
{
    const bool on = m_state.Render(RenderState::AlphaBlendEnable) != 0;
    m_gl.SetCapability(GL_BLEND, on);
    if (!on)
        return;
    GLenum src = 0, dst = 0, srcAlpha = 0, dstAlpha = 0;
    ResolveBlend(m_state.Render(RenderState::SrcBlend), m_state.Render(RenderState::DestBlend), m_targetHasAlpha, src,
                 dst);
    GLenum op = GlBlendOp(m_state.Render(RenderState::BlendOp));
    GLenum opAlpha = op;
    if (m_state.Render(RenderState::SeparateAlphaBlendEnable)) {
        ResolveBlend(m_state.Render(RenderState::SrcBlendAlpha), m_state.Render(RenderState::DestBlendAlpha),
                     m_targetHasAlpha, srcAlpha, dstAlpha);
        opAlpha = GlBlendOp(m_state.Render(RenderState::BlendOpAlpha));
    } else {
        srcAlpha = src;
        dstAlpha = dst;
    }
    m_gl.BlendFunc(src, dst, srcAlpha, dstAlpha);
    m_gl.BlendEquation(op, opAlpha);
    m_gl.BlendColor(m_state.Render(RenderState::BlendFactor));
}

void Device::ApplyDepthStencil()
{
    // The tests need both the render state and a buffer on the present target, so ZEnable may stay
    // set while a target without depth is drawn to.
    const bool depthOn = m_hasDepth && m_state.Render(RenderState::ZEnable) != 0;
    m_gl.SetCapability(GL_DEPTH_TEST, depthOn);
    if (depthOn) {
        m_gl.DepthFunc(GlCompare(m_state.Render(RenderState::ZFunc)));
        m_gl.DepthMask(m_state.Render(RenderState::ZWriteEnable) != 0);
    }
    const bool stencilOn = m_hasStencil && m_state.Render(RenderState::StencilEnable) != 0;
    m_gl.SetCapability(GL_STENCIL_TEST, stencilOn);
    if (!stencilOn)
        return;
    // The stencil buffer has 8 bits, so the reference and the masks are cut to their low byte:
    // 0x1FF becomes 0xFF.
    const auto ref = static_cast<std::int32_t>(m_state.Render(RenderState::StencilRef) & 0xFF);
    const std::uint32_t mask = m_state.Render(RenderState::StencilMask) & 0xFF;
    const bool twoSided = m_state.Render(RenderState::TwoSidedStencilMode) != 0;
    // GL's front faces are Direct3D's clockwise ones on every target.
    m_gl.StencilFunc(0, GlCompare(m_state.Render(RenderState::StencilFunc)), ref, mask);
    m_gl.StencilOp(0, GlStencilOp(m_state.Render(RenderState::StencilFail)),
                   GlStencilOp(m_state.Render(RenderState::StencilZFail)),
                   GlStencilOp(m_state.Render(RenderState::StencilPass)));
    // Face 0 is the front and 1 the back. In one-sided mode both get the same settings, since GL
    // keeps them apart at all times. The reference and the masks are shared by both faces.
    const RenderState backFunc = twoSided ? RenderState::CcwStencilFunc : RenderState::StencilFunc;
    m_gl.StencilFunc(1, GlCompare(m_state.Render(backFunc)), ref, mask);
    m_gl.StencilOp(1, GlStencilOp(m_state.Render(twoSided ? RenderState::CcwStencilFail : RenderState::StencilFail)),
                   GlStencilOp(m_state.Render(twoSided ? RenderState::CcwStencilZFail : RenderState::StencilZFail)),
                   GlStencilOp(m_state.Render(twoSided ? RenderState::CcwStencilPass : RenderState::StencilPass)));
    m_gl.StencilWriteMask(m_state.Render(RenderState::StencilWriteMask) & 0xFF);
}

void Device::ApplyRaster()
{
    // Direct3D's clockwise is GL's clockwise on the back buffer and, because
    // texture targets are drawn mirrored, GL's counter-clockwise on them.
    m_gl.FrontFace(m_flipY ? GL_CCW : GL_CW);
    // Cull states name the winding to drop. As front means clockwise here, Cull::CW drops GL's
    // front faces. Values other than the two windings switch culling off.
    const std::uint32_t cull = m_state.Render(RenderState::CullMode);
    const bool on = cull == Value(Cull::CW) || cull == Value(Cull::CCW);
    m_gl.SetCapability(GL_CULL_FACE, on);
    if (on)
        m_gl.CullFace(cull == Value(Cull::CW) ? GL_FRONT : GL_BACK);
    const std::uint32_t fill = m_state.Render(RenderState::FillMode);
    m_gl.PolygonMode(fill == Value(FillMode::Point) ? GL_POINT : fill == Value(FillMode::Wireframe) ? GL_LINE : GL_FILL);
}

bool Device::ApplyVertexInput()
{
    // Points the vertex array object at the bound streams as the declaration lays them out.
    // Without a declaration it fails and kVertexInput stays marked, so draws fail in the same way
    // until one is set.
    const VertexDeclaration* declaration = m_state.declaration;
    if (!declaration)
        return false;
    m_gl.BindVertexArray(m_vao);
    std::uint32_t wanted = 0;
    for (const GlAttribute& a : declaration->Attributes()) {
        // An attribute whose stream has no buffer is left disabled, and the shader then reads GL's
        // constant value for it.
        const StreamBinding& stream = m_state.streams[a.stream];
        if (!stream.buffer)
            continue;
        // glVertexAttribPointer takes the buffer bound at the time of the call, so the binding has
        // to come first. Its pointer argument is a byte offset into that buffer: a stream offset
        // of 64 and an element at 12 give 76.
        m_gl.BindArrayBuffer(stream.buffer->GlName());
        const std::uintptr_t offset = static_cast<std::uintptr_t>(stream.offset) + a.offset;
        glVertexAttribPointer(a.location, a.format.size, a.format.type, a.format.normalized ? GL_TRUE : GL_FALSE,
                              static_cast<GLsizei>(stream.stride), reinterpret_cast<const void*>(offset));
        wanted |= 1u << a.location;
    }
    // When the enabled set is unknown, each location is set one way or the other. When it is
    // known, just the differences are sent: from 0011 to 0101, location 1 is disabled and location
    // 2 enabled.
    const std::uint32_t known = m_enabledAttributesKnown ? m_enabledAttributes : ~wanted;
    for (std::uint32_t location = 0; location < AttributeLocation::Count; ++location) {
        const std::uint32_t bit = 1u << location;
        if ((wanted & bit) == (known & bit) && m_enabledAttributesKnown)
            continue;
        if (wanted & bit)
            glEnableVertexAttribArray(location);
        else
            glDisableVertexAttribArray(location);
    }
    m_enabledAttributes = wanted;
    m_enabledAttributesKnown = true;
    return true;
}

FfProgramKey Device::CurrentProgramKey() const
{
    std::uint32_t texturedMask = 0;
    for (std::uint32_t s = 0; s < kMaxTextureStages; ++s)
        if (m_state.textures[s])
            texturedMask |= 1u << s;
    static const VertexInputs kNoInputs;
    const VertexInputs& inputs = m_state.declaration ? m_state.declaration->Inputs() : kNoInputs;
    return MakeFfProgramKey(m_state, inputs, texturedMask, m_state.pixelShader);
}

// Builds programs for keys ahead of their first draw and returns how many were new to the cache. A
// key naming a shader that no longer exists is skipped, for its serial cannot be found.
std::size_t Device::WarmUpPrograms(std::span<const FfProgramKey> keys)
{
    std::size_t compiled = 0;
    for (const FfProgramKey& key : keys) {
        if (m_programs.Contains(key))
            continue;
        const PixelShader* shader = nullptr;
        if (key.pixelShader) {
            const auto it = m_pixelShaders.find(key.pixelShader);
            if (it == m_pixelShaders.end())
                continue;
            shader = it->second;
        }
        m_programs.Get(key, shader);
        ++compiled;
    }
    if (compiled)
        m_gl.ForgetCurrentProgram();
    return compiled;
}

void Device::ApplyProgram()
{
    // The count shows whether Get had to make a program, in which case GL's current program may
    // have changed behind the cached state.
    const std::uint64_t made = m_programs.MadeCount();
    FfProgram& program = m_programs.Get(CurrentProgramKey(), m_state.pixelShader);
    if (m_programs.MadeCount() != made)
        m_gl.ForgetCurrentProgram();
    if (&program != m_program)
        ++m_stats.programSwitches;
    // m_program outlives this call and points to a program the cache holds, which is why
    // Unregister clears it before dropping a shader's programs.
    m_program = &program;
    m_gl.UseProgram(program.GlName());
}

// Sends the uniform groups that this program does not have yet. Uniforms belong to a program
// object, so the program must be current. A location of -1 marks a uniform the linker removed; GL
// ignores a write to it, and the tests for it save work.
void Device::ApplyUniforms(FfProgram& program)
{
    const FfUniformLocations& l = program.Locations();
    // Compares the group's serial with the one this program last took and records the new one at
    // once, so a true answer obliges the caller to upload. If a group moves from 5 to 7 while one
    // program draws, another still holds 5 and catches up at its own next draw.
    auto stale = [&](UniformGroup g) {
        std::uint64_t& uploaded = program.Uploaded(g);
        const std::uint64_t serial = m_serials[static_cast<std::size_t>(g)];
        if (uploaded == serial)
            return false;
        uploaded = serial;
        ++m_stats.uniformUploads;
        return true;
    };
    if (stale(UniformGroup::Transforms)) {
        // The products are shared by all programs and made once after a change; the serials alone
        // decide which program still needs them sent.
        if (m_transformsStale) {
            const Matrix4 worldView = Multiply(m_state.worlds[0], m_state.view);
            m_wvp = Multiply(worldView, m_state.projection).m;
            m_worldView = worldView.m;
            m_transformsStale = false;
            m_normalMatrixStale = true;
        }
        // The inverse is made when a program with a normal matrix asks for it. Its own flag keeps
        // the need on record if the program at hand has none.
        if (l.normalMatrix >= 0 && m_normalMatrixStale) {
            Matrix4 worldView;
            worldView.m = m_worldView;
            m_normalMatrix = InverseUpper3x3(worldView);
            m_normalMatrixStale = false;
        }
        // Row-major matrices for row vectors read by GL as column-major are
        // their transposes, the matrices for column vectors: no conversion.
        glUniformMatrix4fv(l.wvp, 1, GL_FALSE, m_wvp.data());
        if (l.worldView >= 0)
            glUniformMatrix4fv(l.worldView, 1, GL_FALSE, m_worldView.data());
        // Sent transposed, unlike the others, so GL sees the inverse as it is written. The inverse
        // times a column normal equals the row normal times the inverse transpose, which keeps
        // normals at right angles to surfaces under uneven scale.
        if (l.normalMatrix >= 0)
            glUniformMatrix3fv(l.normalMatrix, 1, GL_TRUE, m_normalMatrix.data());
        if (l.projection >= 0)
            glUniformMatrix4fv(l.projection, 1, GL_FALSE, m_state.projection.m.data());
    }
    if (l.blendWorldView >= 0 && stale(UniformGroup::BlendMatrices)) {
        const std::uint32_t count = std::min(l.blendCount, kMaxWorldMatrices);
        // m_blendMatricesMade tells how many leading entries are up to date. After a program with
        // 4 matrices, one with 20 must compute again although no matrix changed. A smaller count
        // is recorded too, as the entries beyond it may be old.
        if (m_blendMatricesStale || m_blendMatricesMade < count) {
            for (std::uint32_t i = 0; i < count; ++i) {
                const Matrix4 worldView = Multiply(m_state.worlds[i], m_state.view);
                std::copy(worldView.m.begin(), worldView.m.end(), m_blendWorldView.begin() + 16 * i);
                const auto normal = InverseUpper3x3(worldView);
                std::copy(normal.begin(), normal.end(), m_blendNormal.begin() + 9 * i);
            }
            m_blendMatricesMade = count;
            m_blendMatricesStale = false;
        }
        glUniformMatrix4fv(l.blendWorldView, static_cast<GLsizei>(count), GL_FALSE, m_blendWorldView.data());
        if (l.blendNormal >= 0)
            glUniformMatrix3fv(l.blendNormal, static_cast<GLsizei>(count), GL_TRUE, m_blendNormal.data());
    }
    if (l.bumpEnv >= 0 && stale(UniformGroup::BumpEnv)) {
        std::array<float, 4 * kMaxTextureStages> matrices{};
        std::array<float, 2 * kMaxTextureStages> luminance{};
        for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
            // These states hold the bit pattern of a float in an integer, as Direct3D passes them.
            // Converting the number instead would turn 0x3F800000 into about a billion rather than
            // 1.
            matrices[4 * s] = BitsFloat(m_state.Stage(s, TextureStageState::BumpEnvMat00));
            matrices[4 * s + 1] = BitsFloat(m_state.Stage(s, TextureStageState::BumpEnvMat01));
            matrices[4 * s + 2] = BitsFloat(m_state.Stage(s, TextureStageState::BumpEnvMat10));
            matrices[4 * s + 3] = BitsFloat(m_state.Stage(s, TextureStageState::BumpEnvMat11));
            luminance[2 * s] = BitsFloat(m_state.Stage(s, TextureStageState::BumpEnvLScale));
            luminance[2 * s + 1] = BitsFloat(m_state.Stage(s, TextureStageState::BumpEnvLOffset));
        }
        glUniform4fv(l.bumpEnv, kMaxTextureStages, matrices.data());
        if (l.bumpLuminance >= 0)
            glUniform2fv(l.bumpLuminance, kMaxTextureStages, luminance.data());
    }
    if (l.psConst >= 0 && stale(UniformGroup::PixelConstants))
        glUniform4fv(l.psConst, kMaxPixelShaderConstants, m_state.pixelConstants[0].data());
    if (stale(UniformGroup::TextureMatrices) && l.texMatrix >= 0)
        glUniformMatrix4fv(l.texMatrix, kMaxTextureStages, GL_FALSE, m_state.textureMatrices[0].m.data());
    if (stale(UniformGroup::Target)) {
        // -1 mirrors the picture on texture targets, 1 leaves the back buffer as it is.
        glUniform1f(l.flipY, m_flipY ? -1.0f : 1.0f);
        const Viewport& v = m_state.viewport;
        if (l.viewportRect >= 0)
            glUniform4f(l.viewportRect, static_cast<float>(v.x), static_cast<float>(v.y),
                        static_cast<float>(std::max(v.width, 1u)), static_cast<float>(std::max(v.height, 1u)));
    }
    if (stale(UniformGroup::TextureFactor) && l.tfactor >= 0)
        glUniform4fv(l.tfactor, 1, Unpack(m_state.Render(RenderState::TextureFactor)).data());
    if (stale(UniformGroup::StageConstants) && l.stageConstant >= 0) {
        std::array<float, 4 * kMaxTextureStages> constants{};
        for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
            const auto c = Unpack(m_state.Stage(s, TextureStageState::Constant));
            std::copy(c.begin(), c.end(), constants.begin() + 4 * s);
        }
        glUniform4fv(l.stageConstant, kMaxTextureStages, constants.data());
    }
    // The reference goes out on its 0 to 255 scale, not as a fraction, and larger values are held
    // at 255.
    if (stale(UniformGroup::AlphaRef) && l.alphaRef >= 0)
        glUniform1f(l.alphaRef, static_cast<float>(std::min(m_state.Render(RenderState::AlphaRef), 255u)));
    // The linker drops what a program does not read, so each value is
    // sent where it has a place.
    if (stale(UniformGroup::Material)) {
        // Each pointer to a first component is read as four floats, so a colour must be r, g, b, a
        // without gaps. The size of Material checked above, four colours and a power, bears this
        // out.
        const Material& m = m_state.material;
        if (l.matDiffuse >= 0)
            glUniform4fv(l.matDiffuse, 1, &m.diffuse.r);
        if (l.matAmbient >= 0)
            glUniform4fv(l.matAmbient, 1, &m.ambient.r);
        if (l.matSpecular >= 0)
            glUniform4fv(l.matSpecular, 1, &m.specular.r);
        if (l.matEmissive >= 0)
            glUniform4fv(l.matEmissive, 1, &m.emissive.r);
        if (l.matPower >= 0)
            glUniform1f(l.matPower, m.power);
        if (l.globalAmbient >= 0)
            glUniform4fv(l.globalAmbient, 1, Unpack(m_state.Render(RenderState::Ambient)).data());
    }
    const bool readsLights = l.lightDiffuse >= 0 || l.lightSpecular >= 0 || l.lightAmbient >= 0 ||
                             l.lightPosition >= 0 || l.lightDirection >= 0;
    if (readsLights && stale(UniformGroup::Lights)) {
        // Lights are given in world space and lit in camera space.
        std::array<float, 4 * kMaxLights> diffuse{}, specular{}, ambient{}, attenuation{};
        std::array<float, 3 * kMaxLights> position{}, direction{}, spot{};
        const Matrix4& v = m_state.view;
        for (std::uint32_t i = 0; i < kMaxLights; ++i) {
            const Light& light = m_state.lights[i];
            auto put4 = [i](std::array<float, 4 * kMaxLights>& a, const ColorValue& c) {
                a[4 * i] = c.r;
                a[4 * i + 1] = c.g;
                a[4 * i + 2] = c.b;
                a[4 * i + 3] = c.a;
            };
            put4(diffuse, light.diffuse);
            put4(specular, light.specular);
            put4(ambient, light.ambient);
            const Vector3f& p = light.position;
            const Vector3f& d = light.direction;
            // A position takes the view's translation row, a direction does not. With a view that
            // moves by 5 along z, a light at z 1 lands at z 6 while its direction stays the same.
            for (int c = 0; c < 3; ++c) {
                position[3 * i + static_cast<std::uint32_t>(c)] =
                    p.x * v.at(0, c) + p.y * v.at(1, c) + p.z * v.at(2, c) + v.at(3, c);
                direction[3 * i + static_cast<std::uint32_t>(c)] = d.x * v.at(0, c) + d.y * v.at(1, c) + d.z * v.at(2, c);
            }
            attenuation[4 * i] = light.range;
            attenuation[4 * i + 1] = light.attenuation0;
            attenuation[4 * i + 2] = light.attenuation1;
            attenuation[4 * i + 3] = light.attenuation2;
            // theta and phi are full cone angles, so half of each is taken, and as cosines they
            // can be compared with a dot product. A theta of 60 degrees gives cos 30, about 0.87.
            spot[3 * i] = std::cos(light.theta / 2);
            spot[3 * i + 1] = std::cos(light.phi / 2);
            spot[3 * i + 2] = light.falloff;
        }
        glUniform4fv(l.lightDiffuse, kMaxLights, diffuse.data());
        glUniform4fv(l.lightSpecular, kMaxLights, specular.data());
        glUniform4fv(l.lightAmbient, kMaxLights, ambient.data());
        glUniform3fv(l.lightPosition, kMaxLights, position.data());
        glUniform3fv(l.lightDirection, kMaxLights, direction.data());
        glUniform4fv(l.lightAttenuation, kMaxLights, attenuation.data());
        glUniform3fv(l.lightSpot, kMaxLights, spot.data());
    }
}

// Turns a stage's sampler states into GL values and sends those that differ from what the sampler
// object holds. After InvalidateGlState, known is false and all are sent.
void Device::ApplySampler(std::uint32_t stage)
{
    const auto& s = m_state.samplerStates[stage];
    SamplerValues wanted;
    wanted.wrap = {GlWrap(s[Value(SamplerState::AddressU)]), GlWrap(s[Value(SamplerState::AddressV)]),
                   GlWrap(s[Value(SamplerState::AddressW)])};
    const bool minLinear = IsLinear(s[Value(SamplerState::MinFilter)]);
    // Direct3D has separate min and mip filters where GL has one value. Linear min with point mip
    // gives GL_LINEAR_MIPMAP_NEAREST; without a mip filter the mip levels are not used.
    const std::uint32_t mip = s[Value(SamplerState::MipFilter)];
    if (mip == Value(TextureFilter::None))
        wanted.minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
    else if (IsLinear(mip))
        wanted.minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    else
        wanted.minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    wanted.magFilter = IsLinear(s[Value(SamplerState::MagFilter)]) ? GL_LINEAR : GL_NEAREST;
    // MaxMipLevel names the most detailed level allowed, counted from 0, so it is GL's lower
    // bound: a value of 2 keeps levels 0 and 1 from being used.
    wanted.minLod = static_cast<float>(s[Value(SamplerState::MaxMipLevel)]);
    wanted.lodBias = BitsFloat(s[Value(SamplerState::MipMapLodBias)]);
    wanted.border = s[Value(SamplerState::BorderColor)];
    wanted.known = true;

    SamplerValues& applied = m_samplerValues[stage];
    const GLuint sampler = m_samplers[stage];
    const GLenum wraps[3] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
    for (std::size_t i = 0; i < 3; ++i)
        if (!applied.known || applied.wrap[i] != wanted.wrap[i])
            glSamplerParameteri(sampler, wraps[i], wanted.wrap[i]);
    if (!applied.known || applied.minFilter != wanted.minFilter)
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, wanted.minFilter);
    if (!applied.known || applied.magFilter != wanted.magFilter)
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, wanted.magFilter);
    if (!applied.known || applied.minLod != wanted.minLod)
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, wanted.minLod);
    if (!applied.known || applied.lodBias != wanted.lodBias)
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, wanted.lodBias);
    if (!applied.known || applied.border != wanted.border)
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, Unpack(wanted.border).data());
    applied = wanted;
}

void Device::ApplyTextures()
{
    // Texture and sampler have separate marks, so a new texture does not send sampler values
    // again. A null texture binds 0.
    for (std::uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        const std::uint32_t bit = 1u << stage;
        if (m_dirtyTextures & bit) {
            Texture* texture = m_state.textures[stage];
            m_gl.BindTexture(stage, texture ? texture->GlName() : 0);
        }
        if (m_dirtySamplers & bit) {
            ApplySampler(stage);
            m_gl.BindSampler(stage, m_samplers[stage]);
        }
    }
    m_dirtyTextures = 0;
    m_dirtySamplers = 0;
}

// Brings GL in line with m_state before a draw; false means the draw must be dropped. The order
// counts: ApplyFramebuffer comes first because it marks viewport, scissor, blend, depth and raster
// and sets the size and flip they use. Uniforms come after the program, since glUniform writes to
// the current one.
bool Device::PrepareDraw()
{
    if (m_dirty & kFramebuffer)
        ApplyFramebuffer();
    if (m_dirty & kVertexInput) {
        if (!ApplyVertexInput())
            return false;
    }
    if (m_dirty & kIndices) {
        // The index buffer binding is stored in the vertex array object, so that object must be
        // bound before it changes.
        m_gl.BindVertexArray(m_vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_state.indices ? m_state.indices->GlName() : 0);
    }
    if (m_dirty & kViewport)
        ApplyViewport();
    if (m_dirty & kScissor)
        ApplyScissor();
    if (m_dirty & kBlend)
        ApplyBlend();
    if (m_dirty & kDepthStencil)
        ApplyDepthStencil();
    if (m_dirty & kRaster)
        ApplyRaster();
    if (m_dirty & kColorMask)
        m_gl.ColorMask(m_state.Render(RenderState::ColorWriteEnable) & 0xF);
    if ((m_dirty & kProgram) || !m_program)
        ApplyProgram();
    m_dirty = 0;
    // A program without a GL name cannot draw. It stays chosen, and draws keep failing here until
    // a change leads to another one.
    if (!m_program->GlName())
        return false;
    ApplyUniforms(*m_program);
    if (m_dirtyTextures | m_dirtySamplers)
        ApplyTextures();
    return true;
}

// ---------------------------------------------------------------------------
// Clear and draw

bool Device::Clear(std::span<const Rect> rects, std::uint32_t flags, Color color, float z, std::uint32_t stencil)
{
    // The rectangles are folded apart from the fixed arguments, as their number varies. A probe
    // ends here and reports success.
    if (m_signMode != SignMode::Off) {
        struct {
            std::uint32_t flags;
            Color color;
            float z;
            std::uint32_t stencil;
        } arguments{flags, color, z, stencil};
        SignCall(SignedCall::Clear, std::as_bytes(std::span(&arguments, 1)));
        m_signature = Fold(m_signature, std::as_bytes(rects));
        if (Probing())
            return true;
    }
    // Just the framebuffer is resolved, as a clear uses neither program nor vertex input. This
    // also sets m_hasDepth, m_hasStencil and the target size read below.
    if (m_dirty & kFramebuffer)
        ApplyFramebuffer();
    GLbitfield mask = 0;
    if (flags & ClearFlags::Target) {
        mask |= GL_COLOR_BUFFER_BIT;
        const auto c = Unpack(color);
        glClearColor(c[0], c[1], c[2], c[3]);
        // glClear obeys the colour, depth and stencil write masks, while a Direct3D clear does
        // not, so each is opened here and marked for the next draw to set again.
        m_gl.ColorMask(0xF);
        m_dirty |= kColorMask;
    }
    // A flag for a buffer the target lacks is dropped quietly; with nothing left to clear the call
    // still succeeds.
    if ((flags & ClearFlags::ZBuffer) && m_hasDepth) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        m_gl.DepthMask(true);
        m_dirty |= kDepthStencil;
    }
    if ((flags & ClearFlags::Stencil) && m_hasStencil) {
        mask |= GL_STENCIL_BUFFER_BIT;
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        m_gl.StencilWriteMask(0xFF);
        m_dirty |= kDepthStencil;
    }
    if (mask == 0)
        return true;

    // The area: the viewport, cut by the scissor rectangle when the test is
    // on, cut by each rectangle given.
    const Viewport& v = m_state.viewport;
    Rect area{static_cast<std::int32_t>(v.x), static_cast<std::int32_t>(v.y), static_cast<std::int32_t>(v.x + v.width),
              static_cast<std::int32_t>(v.y + v.height)};
    auto intersect = [](const Rect& a, const Rect& b) {
        return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    };
    area = intersect(area, {0, 0, static_cast<std::int32_t>(m_targetWidth), static_cast<std::int32_t>(m_targetHeight)});
    if (m_state.Render(RenderState::ScissorTestEnable))
        area = intersect(area, m_state.scissor);
    const Rect single[1] = {area};
    // Without rectangles the whole area is the one part. Given ones are cut to the area, so they
    // cannot reach past the viewport.
    std::span<const Rect> parts = rects.empty() ? std::span<const Rect>(single) : rects;
    // glClear has no area argument; the scissor box limits it, with one clear for each part. The
    // mark lets the next draw restore the caller's scissor.
    m_gl.SetCapability(GL_SCISSOR_TEST, true);
    m_dirty |= kScissor;
    for (const Rect& part : parts) {
        const Rect r = intersect(area, part);
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        const std::int32_t y = m_flipY ? r.top : static_cast<std::int32_t>(m_targetHeight) - r.bottom;
        m_gl.Scissor(r.left, y, r.right - r.left, r.bottom - r.top);
        glClear(mask);
    }
    DebugCheckGl("Device::Clear");
    return true;
}

// With signing off the call goes straight to the draw. In a signing mode it is signed first, and
// in a probe that is all, apart from a priming draw; the probe's answer is true whatever the draw
// would have returned.
bool Device::DrawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount)
{
    if (m_signMode != SignMode::Off) {
        const std::uint32_t arguments[] = {static_cast<std::uint32_t>(type), startVertex, primitiveCount};
        SignCall(SignedCall::Draw, std::as_bytes(std::span(arguments)));
        if (Probing()) {
            if (ShouldPrime())
                Prime([&] { DrawArraysNow(type, startVertex, primitiveCount); });
            return true;
        }
    }
    return DrawArraysNow(type, startVertex, primitiveCount);
}

// Shared by DrawPrimitive and DrawPrimitiveUP. Having no signing of its own, it keeps the latter
// from being signed twice.
bool Device::DrawArraysNow(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount)
{
    GLenum mode = 0;
    const std::uint32_t count = VertexCount(type, primitiveCount, mode);
    if (count == 0 || !PrepareDraw())
        return false;
    glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
    ++m_stats.draws;
    DebugCheckGl("Device::DrawPrimitive");
    return true;
}

bool Device::DrawIndexedPrimitive(PrimitiveType type, std::int32_t baseVertexIndex, std::uint32_t /*minIndex*/,
                                  std::uint32_t /*numVertices*/, std::uint32_t startIndex,
                                  std::uint32_t primitiveCount)
{
    // The two unnamed arguments are left out of the signature because the draw does not read them.
    // For priming the call enters itself again, which works because Prime has turned signing off.
    if (m_signMode != SignMode::Off) {
        const std::uint32_t arguments[] = {static_cast<std::uint32_t>(type), static_cast<std::uint32_t>(baseVertexIndex),
                                           startIndex, primitiveCount};
        SignCall(SignedCall::DrawIndexed, std::as_bytes(std::span(arguments)));
        if (Probing()) {
            if (ShouldPrime())
                Prime([&] { DrawIndexedPrimitive(type, baseVertexIndex, 0, 0, startIndex, primitiveCount); });
            return true;
        }
    }
    GLenum mode = 0;
    const std::uint32_t count = VertexCount(type, primitiveCount, mode);
    if (count == 0 || !m_state.indices)
        return false;
    const std::uint32_t indexSize = m_state.indices->IndexSize();
    // The sum is made in 64 bits so that a large startIndex cannot wrap past the test. In a 16-bit
    // buffer of 600 bytes, 4 triangles from index 290 need (290 + 12) * 2 = 604 bytes and are
    // refused.
    if ((static_cast<std::uint64_t>(startIndex) + count) * indexSize > m_state.indices->Length())
        return false;
    if (!PrepareDraw())
        return false;
    // With an index buffer bound, the pointer argument is a byte offset into it. GL adds
    // baseVertexIndex to each index, and it may be negative.
    glDrawElementsBaseVertex(mode, static_cast<GLsizei>(count), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * indexSize),
                             baseVertexIndex);
    ++m_stats.draws;
    DebugCheckGl("Device::DrawIndexedPrimitive");
    return true;
}

bool Device::DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                             std::uint32_t stride)
{
    GLenum mode = 0;
    const std::uint32_t count = VertexCount(type, primitiveCount, mode);
    if (count == 0 || !vertices || stride == 0)
        return false;
    const std::uint32_t bytes = count * stride;
    if (m_signMode != SignMode::Off) {
        const std::uint32_t arguments[] = {static_cast<std::uint32_t>(type), primitiveCount, stride};
        SignCall(SignedCall::DrawFromMemory, std::as_bytes(std::span(arguments)));
        m_signature = Fold(m_signature, std::span(static_cast<const std::byte*>(vertices), bytes));
        if (Probing()) {
            if (ShouldPrime()) {
                Prime([&] { DrawPrimitiveUP(type, primitiveCount, vertices, stride); });
                return true;
            }
            // As after the draw: a probe leaves the states a frame leaves.
            SetStreamSource(0, nullptr, 0, 0);
            return true;
        }
    }
    // The device's own stream of vertices from memory: its writes are in the
    // signature as the vertices themselves.
    const std::uint64_t revision = m_contentRevision;
    // The stream buffer grows when needed and starts at 64 KiB, so small draws reuse one. The old
    // buffer is taken out of stream 0 before the assignment destroys it.
    if (!m_upBuffer || m_upBuffer->Length() < bytes) {
        SetStreamSource(0, nullptr, 0, 0);
        m_upBuffer = CreateVertexBuffer(std::max(bytes, 64u * 1024u), Usage::Dynamic | Usage::WriteOnly, Pool::Default);
    }
    void* data = nullptr;
    if (!m_upBuffer->Lock(0, bytes, &data, Lock::Discard))
        return false;
    std::memcpy(data, vertices, bytes);
    m_upBuffer->Unlock();
    // Goes back to the revision from before the write and before a possible new buffer; otherwise
    // a draw from memory would make the next signature differ although nothing else changed.
    m_contentRevision = revision;
    SetStreamSource(0, m_upBuffer.get(), 0, stride);
    const bool drawn = DrawArraysNow(type, 0, primitiveCount);
    // Stream 0 ends up empty, as after Direct3D's own DrawPrimitiveUP, so a caller must set it
    // again before a plain draw.
    SetStreamSource(0, nullptr, 0, 0);
    return drawn;
}

// ---------------------------------------------------------------------------
// Copies

bool Device::ReadSurface(Surface* surface, std::span<std::byte> out, std::uint32_t pitch)
{
    // A probe does not draw the frame, so the pixels asked for may not exist. The caller gets
    // false, and EndSigning will give no signature for this run.
    if (Probing()) {
        m_signatureSpoilt = true;
        return false;
    }
    std::uint32_t framebuffer = 0;
    bool topDown = false;
    if (!FramebufferOfColour(surface, framebuffer, topDown))
        return false;
    const std::uint32_t width = surface->GetDesc().width;
    const std::uint32_t height = surface->GetDesc().height;
    const std::uint32_t rowBytes = width * 4;
    // The last row needs no padding: 10 by 4 pixels at a pitch of 64 take 64 * 3 + 40 = 232 bytes.
    if (pitch < rowBytes || out.size() < static_cast<std::size_t>(pitch) * (height - 1) + rowBytes)
        return false;
    std::vector<std::byte> rows(static_cast<std::size_t>(rowBytes) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // A format without alpha has none to report, so the fourth byte of each pixel is set to full.
    const bool opaque = !HasAlpha(surface->GetDesc().format);
    for (std::uint32_t y = 0; y < height; ++y) {
        // GL rows run bottom-up except on texture targets, which are drawn
        // top row first.
        const std::uint32_t source = topDown ? y : height - 1 - y;
        std::byte* row = out.data() + static_cast<std::size_t>(y) * pitch;
        std::memcpy(row, rows.data() + static_cast<std::size_t>(source) * rowBytes, rowBytes);
        if (opaque)
            for (std::uint32_t x = 0; x < width; ++x)
                row[4 * x + 3] = std::byte{0xFF};
    }
    DebugCheckGl("Device::ReadSurface");
    return true;
}

// Copies a rectangle between two colour surfaces, scaling if the sizes differ. Outside a probe,
// the surfaces must be different ones and both rectangles non-empty and inside them, or the result
// is false with nothing copied.
bool Device::StretchRect(Surface* source, const Rect* sourceRect, Surface* destination, const Rect* destinationRect,
                         TextureFilter filter)
{
    if (m_signMode != SignMode::Off) {
        const Rect none{};
        const std::uintptr_t arguments[] = {reinterpret_cast<std::uintptr_t>(source),
                                            reinterpret_cast<std::uintptr_t>(destination),
                                            static_cast<std::uintptr_t>(filter)};
        SignCall(SignedCall::Copy, std::as_bytes(std::span(arguments)));
        m_signature = FoldValue(m_signature, sourceRect ? *sourceRect : none);
        m_signature = FoldValue(m_signature, destinationRect ? *destinationRect : none);
        if (Probing())
            return true;
    }
    std::uint32_t sourceFramebuffer = 0, destinationFramebuffer = 0;
    bool sourceTopDown = false, destinationTopDown = false;
    if (source == destination || !FramebufferOfColour(source, sourceFramebuffer, sourceTopDown) ||
        !FramebufferOfColour(destination, destinationFramebuffer, destinationTopDown))
        return false;
    auto whole = [](const Surface* s) {
        return Rect{0, 0, static_cast<std::int32_t>(s->GetDesc().width), static_cast<std::int32_t>(s->GetDesc().height)};
    };
    const Rect src = sourceRect ? *sourceRect : whole(source);
    const Rect dst = destinationRect ? *destinationRect : whole(destination);
    auto inside = [](const Rect& r, const Rect& bounds) {
        return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom &&
               r.left < r.right && r.top < r.bottom;
    };
    if (!inside(src, whole(source)) || !inside(dst, whole(destination)))
        return false;
    // GL rows of each rectangle's top and bottom edges; the blit mirrors
    // when the two surfaces lie differently.
    auto edges = [](const Rect& r, const Surface* s, bool topDown, std::int32_t& top, std::int32_t& bottom) {
        const auto h = static_cast<std::int32_t>(s->GetDesc().height);
        top = topDown ? r.top : h - r.top;
        bottom = topDown ? r.bottom : h - r.bottom;
    };
    // On surfaces 100 high, a rectangle from 10 to 30 has edges 90 and 70 on the back buffer and
    // 10 and 30 on a texture. Blitting 90..70 onto 10..30 turns the rows over, so the picture
    // stays upright.
    std::int32_t srcTop = 0, srcBottom = 0, dstTop = 0, dstBottom = 0;
    edges(src, source, sourceTopDown, srcTop, srcBottom);
    edges(dst, destination, destinationTopDown, dstTop, dstBottom);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, sourceFramebuffer);
    m_gl.BindDrawFramebuffer(destinationFramebuffer);
    // A blit is cut by the scissor test, which has no part in a StretchRect.
    m_gl.SetCapability(GL_SCISSOR_TEST, false);
    glBlitFramebuffer(src.left, srcTop, src.right, srcBottom, dst.left, dstTop, dst.right, dstBottom,
                      GL_COLOR_BUFFER_BIT, IsLinear(Value(filter)) ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Both were changed for the blit alone; the next draw puts back the caller's target and
    // scissor.
    m_dirty |= kFramebuffer | kScissor;
    // The blit changed the GPU side alone, so the texture's CPU copy is brought up to date. A
    // surface without a container skips this.
    if (Texture* texture = destination->GetContainer())
        texture->ReadBackIntoCopy();
    DebugCheckGl("Device::StretchRect");
    return true;
}

}  // namespace vt::gfx
