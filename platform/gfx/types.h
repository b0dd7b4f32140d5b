/*
 * Supplies the constants and plain records that device code exchanges, with hardly any behaviour
 * of its own. State values travel as 32-bit words: Value converts an enumerator, FloatBits a
 * float, and flag constants are combined with bitwise or. Numbers are fixed by Direct3D 9, so gaps
 * between enumerators are deliberate and renumbering would change the meaning of stored data. The
 * small constexpr helpers compute indexed enumerators or packed colours without range errors being
 * reported, so callers must keep their indices in range.
 */
#pragma once
// The vocabulary of the device: the enumerations and records of the
// Direct3D 9 interface the renderer was written against, with Direct3D 9's
// numbering, so that values stored in the game's data (shifted to Direct3D's
// base by the renderer) pass through unchanged.

#include <array>
#include <cstdint>

namespace vt::gfx {

// Surface and texture formats.
enum class Format : std::uint32_t {
    Unknown = 0,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    A8 = 28,
    L8 = 50,
    A8L8 = 51,
    D24S8 = 75,
    D24X8 = 77,
    D16 = 80,
    Index16 = 101,
    Index32 = 102,
};

// Unlike the usage flags below, pools are exclusive choices, so they are compared for equality and
// not combined.
enum class Pool : std::uint32_t { Default = 0, Managed = 1, SystemMem = 2, Scratch = 3 };

// Usage flags (combined).
namespace Usage {
inline constexpr std::uint32_t None = 0;
// Tested with a mask, as Texture::IsRenderTarget does, because a usage word may hold other bits
// too; RenderTarget | AutoGenMipMap is 0x401.
inline constexpr std::uint32_t RenderTarget = 0x1;
inline constexpr std::uint32_t DepthStencil = 0x2;
inline constexpr std::uint32_t WriteOnly = 0x8;
inline constexpr std::uint32_t SoftwareProcessing = 0x10;
inline constexpr std::uint32_t Dynamic = 0x200;
inline constexpr std::uint32_t AutoGenMipMap = 0x400;
}  // namespace Usage

// Lock flags (combined).
namespace Lock {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t ReadOnly = 0x10;
inline constexpr std::uint32_t NoSysLock = 0x800;
// In Direct3D 9 this is the caller's promise to leave data used by earlier draws untouched, while
// Discard gives up the old content altogether.
inline constexpr std::uint32_t NoOverwrite = 0x1000;
inline constexpr std::uint32_t Discard = 0x2000;
}  // namespace Lock

// Clear flags (combined).
namespace ClearFlags {
inline constexpr std::uint32_t Target = 0x1;
inline constexpr std::uint32_t ZBuffer = 0x2;
inline constexpr std::uint32_t Stencil = 0x4;
}  // namespace ClearFlags

enum class ResourceType : std::uint32_t { Surface = 1, Volume = 2, Texture = 3, VolumeTexture = 4, CubeTexture = 5, VertexBuffer = 6, IndexBuffer = 7 };

// Direct3D draw calls count primitives, not vertices: 10 triangles take 30 vertices as a list but
// 12 as a strip or a fan.
enum class PrimitiveType : std::uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// The values are sparse: texture stages fill 16 to 23 and world matrices start at 256, running to
// 319 for kMaxWorldMatrices. A table indexed by the raw value would therefore need 320 entries.
enum class TransformState : std::uint32_t {
    View = 2,
    Projection = 3,
    Texture0 = 16,
    Texture1 = 17,
    Texture2 = 18,
    Texture3 = 19,
    Texture4 = 20,
    Texture5 = 21,
    Texture6 = 22,
    Texture7 = 23,
    World = 256,
    World1 = 257,
    World2 = 258,
    World3 = 259,
};

// World matrices for vertex blending: index 0 is World.
inline constexpr std::uint32_t kMaxWorldMatrices = 64;
// WorldMatrix(5) gives 261, which has no enumerator but is still a valid value because the
// underlying type is fixed. The index is not checked and must stay below kMaxWorldMatrices.
constexpr TransformState WorldMatrix(std::uint32_t index)
{
    return static_cast<TransformState>(static_cast<std::uint32_t>(TransformState::World) + index);
}

// TextureTransform(3) gives 19, which is Texture3. The stage must be below kMaxTextureStages: 8
// would give 24, outside the texture block.
constexpr TransformState TextureTransform(std::uint32_t stage)
{
    return static_cast<TransformState>(static_cast<std::uint32_t>(TransformState::Texture0) + stage);
}

// Render states; the values set with them are plain 32-bit words (enumerators
// below, booleans, colours, or floats stored bit for bit).
enum class RenderState : std::uint32_t {
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    FogColor = 34,
    FogTableMode = 35,
    // The start, end and density of fog are floats kept as bits: 1.0f travels as 0x3F800000.
    // Converting it numerically would store 1, which reads back as a tiny denormal near zero.
    FogStart = 36,
    FogEnd = 37,
    FogDensity = 38,
    RangeFogEnable = 48,
    StencilEnable = 52,
    StencilFail = 53,
    StencilZFail = 54,
    StencilPass = 55,
    StencilFunc = 56,
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    TextureFactor = 60,
    Wrap0 = 128,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    PointSize = 154,
    PointSizeMin = 155,
    PointSpriteEnable = 156,
    PointScaleEnable = 157,
    PointScaleA = 158,
    PointScaleB = 159,
    PointScaleC = 160,
    MultisampleAntialias = 161,
    MultisampleMask = 162,
    PatchEdgeStyle = 163,
    DebugMonitorToken = 165,
    PointSizeMax = 166,
    IndexedVertexBlendEnable = 167,
    ColorWriteEnable = 168,
    TweenFactor = 170,
    BlendOp = 171,
    PositionDegree = 172,
    NormalDegree = 173,
    ScissorTestEnable = 174,
    SlopeScaleDepthBias = 175,
    AntialiasedLineEnable = 176,
    MinTessellationLevel = 178,
    MaxTessellationLevel = 179,
    AdaptiveTessX = 180,
    AdaptiveTessY = 181,
    AdaptiveTessZ = 182,
    AdaptiveTessW = 183,
    EnableAdaptiveTessellation = 184,
    TwoSidedStencilMode = 185,
    CcwStencilFail = 186,
    CcwStencilZFail = 187,
    CcwStencilPass = 188,
    CcwStencilFunc = 189,
    // The masks of render targets 1 to 3 are not adjacent to that of target 0 at 168, so
    // ColorWriteEnable + index does not reach them.
    ColorWriteEnable1 = 190,
    ColorWriteEnable2 = 191,
    ColorWriteEnable3 = 192,
    BlendFactor = 193,
    SrgbWriteEnable = 194,
    DepthBias = 195,
    // Wrap0 to Wrap7 take 128 to 135 and Clipping follows at 136, so the second group of wrap
    // states restarts here: set 9 is 198 + 1, not 128 + 9.
    Wrap8 = 198,
    SeparateAlphaBlendEnable = 206,
    SrcBlendAlpha = 207,
    DestBlendAlpha = 208,
    BlendOpAlpha = 209,
};
// One above BlendOpAlpha, the highest state at 209, so that a table of this size can be indexed by
// Value(state). Adding a higher state means raising this too; the gaps merely leave unused slots.
inline constexpr std::uint32_t kRenderStateCount = 210;

enum class TextureStageState : std::uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    BumpEnvMat00 = 7,
    BumpEnvMat01 = 8,
    BumpEnvMat10 = 9,
    BumpEnvMat11 = 10,
    TexCoordIndex = 11,
    BumpEnvLScale = 22,
    BumpEnvLOffset = 23,
    TextureTransformFlags = 24,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
    Constant = 32,
};
// One above Constant at 32; slots such as 12 to 21 belong to no state.
inline constexpr std::uint32_t kTextureStageStateCount = 33;

enum class SamplerState : std::uint32_t {
    AddressU = 1,
    AddressV = 2,
    AddressW = 3,
    BorderColor = 4,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7,
    MipMapLodBias = 8,
    MaxMipLevel = 9,
    MaxAnisotropy = 10,
    SrgbTexture = 11,
    ElementIndex = 12,
    DMapOffset = 13,
};
// One above DMapOffset at 13; slot 0 stays unused because the states begin at 1.
inline constexpr std::uint32_t kSamplerStateCount = 14;

// Matches the Texture0 to Texture7 transforms and the eight coordinate sets in VertexInputs; these
// have to change together.
inline constexpr std::uint32_t kMaxTextureStages = 8;
inline constexpr std::uint32_t kMaxLights = 8;
// VertexDeclaration skips elements that name a stream at or above this limit, and keeps one mask
// bit per stream.
inline constexpr std::uint32_t kMaxStreams = 8;
// Four-float pixel-shader constant registers (c0..c31 of pixel shader 2.0;
// versions 1.x use c0..c7).
inline constexpr std::uint32_t kMaxPixelShaderConstants = 32;

enum class Blend : std::uint32_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    // The colour factor is the smaller of source alpha and one minus destination alpha: alphas of
    // 0.75 and 0.5 give 0.5. The alpha factor is 1.
    SrcAlphaSat = 11,
    // As a source blend, this and the next value fix both factors, and the destination blend that
    // was set is ignored.
    BothSrcAlpha = 12,
    BothInvSrcAlpha = 13,
    BlendFactor = 14,
    InvBlendFactor = 15,
};

// Subtract is source minus destination and RevSubtract the reverse: with source 0.25 and
// destination 0.75 the first clamps to 0 in a normalised target and the second gives 0.5.
enum class BlendOp : std::uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };

// The value minus one is a set of accepted outcomes, with 1 for less, 2 for equal and 4 for
// greater: LessEqual is 4 - 1 = 3 and Always is 7. The new value is the left operand.
enum class Cmp : std::uint32_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

// The Sat forms stop at the ends of the range while the plain ones wrap: in an 8-bit buffer, 255
// stays 255 with IncrSat and becomes 0 with Incr.
enum class StencilOp : std::uint32_t {
    Keep = 1,
    Zero = 2,
    Replace = 3,
    IncrSat = 4,
    DecrSat = 5,
    Invert = 6,
    Incr = 7,
    Decr = 8,
};

// Names the winding that is discarded, not the one that is kept. None is 1, so a zeroed word
// matches no enumerator.
enum class Cull : std::uint32_t { None = 1, CW = 2, CCW = 3 };
enum class FillMode : std::uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
enum class MaterialColorSource : std::uint32_t { Material = 0, Color1 = 1, Color2 = 2 };
// The number counts stored weights, with one more matrix than weights, as the last weight is one
// minus the others: Weights2 with 0.5 and 0.3 gives the third matrix 0.2. Weights0 uses a single
// matrix at full weight.
enum class VertexBlendFlags : std::uint32_t { Disable = 0, Weights1 = 1, Weights2 = 2, Weights3 = 3, Tweening = 255, Weights0 = 256 };

// Colour write mask bits of RenderState::ColorWriteEnable.
namespace ColorWrite {
inline constexpr std::uint32_t Red = 1;
inline constexpr std::uint32_t Green = 2;
inline constexpr std::uint32_t Blue = 4;
inline constexpr std::uint32_t Alpha = 8;
inline constexpr std::uint32_t All = 15;
}  // namespace ColorWrite

enum class TextureOp : std::uint32_t {
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2x = 5,
    Modulate4x = 6,
    Add = 7,
    // Computes a + b - 0.5, so an argument of 0.5 is neutral and darker values subtract.
    AddSigned = 8,
    AddSigned2x = 9,
    Subtract = 10,
    // Computes a + b - a * b, which stays within 1: two halves give 0.75.
    AddSmooth = 11,
    BlendDiffuseAlpha = 12,
    BlendTextureAlpha = 13,
    BlendFactorAlpha = 14,
    BlendTextureAlphaPM = 15,
    BlendCurrentAlpha = 16,
    PreModulate = 17,
    ModulateAlphaAddColor = 18,
    ModulateColorAddAlpha = 19,
    ModulateInvAlphaAddColor = 20,
    ModulateInvColorAddAlpha = 21,
    BumpEnvMap = 22,
    BumpEnvMapLuminance = 23,
    DotProduct3 = 24,
    // This and Lerp read a third argument from ColorArg0 or AlphaArg0: Arg0 + Arg1 * Arg2 here,
    // and Arg0 * Arg1 + (1 - Arg0) * Arg2 for Lerp.
    MultiplyAdd = 25,
    Lerp = 26,
};

// Texture stage arguments: a selector in the low bits and two modifiers.
namespace TextureArg {
// Mask before comparing a selector: 0x32 & 0xF is 2, Texture, with both modifiers set.
inline constexpr std::uint32_t SelectMask = 0xF;
inline constexpr std::uint32_t Diffuse = 0;
inline constexpr std::uint32_t Current = 1;
inline constexpr std::uint32_t Texture = 2;
inline constexpr std::uint32_t TFactor = 3;
inline constexpr std::uint32_t Specular = 4;
inline constexpr std::uint32_t Temp = 5;
inline constexpr std::uint32_t Constant = 6;
// Complement uses one minus the argument; AlphaReplicate spreads its alpha over the colour
// channels.
inline constexpr std::uint32_t Complement = 0x10;
inline constexpr std::uint32_t AlphaReplicate = 0x20;
}  // namespace TextureArg

// TextureStageState::TexCoordIndex: the coordinate set in the low word, the
// generation mode in the high word.
namespace TexCoordIndex {
inline constexpr std::uint32_t PassThru = 0;
inline constexpr std::uint32_t CameraSpaceNormal = 0x10000;
// A word of 0x20001 means camera-space position with coordinate set 1, so the two halves must be
// separated before either is compared.
inline constexpr std::uint32_t CameraSpacePosition = 0x20000;
inline constexpr std::uint32_t CameraSpaceReflectionVector = 0x30000;
inline constexpr std::uint32_t SphereMap = 0x40000;
}  // namespace TexCoordIndex

// TextureStageState::TextureTransformFlags.
namespace TextureTransformFlags {
inline constexpr std::uint32_t Disable = 0;
inline constexpr std::uint32_t Count1 = 1;
inline constexpr std::uint32_t Count2 = 2;
inline constexpr std::uint32_t Count3 = 3;
inline constexpr std::uint32_t Count4 = 4;
// Combined with a count, as in Count3 | Projected = 259: the last counted component then divides
// the others.
inline constexpr std::uint32_t Projected = 256;
}  // namespace TextureTransformFlags

// MirrorOnce mirrors about zero and then clamps: -0.3 samples at 0.3 and -1.5 at 1.
enum class TextureAddress : std::uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };
// None makes sense as a mip filter, where it turns mipmapping off.
enum class TextureFilter : std::uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3, PyramidalQuad = 6, GaussianQuad = 7 };

enum class LightType : std::uint32_t { Point = 1, Spot = 2, Directional = 3 };

// Vertex declarations.
enum class DeclType : std::uint8_t {
    Float1 = 0,
    Float2 = 1,
    Float3 = 2,
    Float4 = 3,
    Color = 4,  // D3DCOLOR: bytes B, G, R, A
    // Delivers whole numbers, so a byte of 255 arrives as 255.0; UByte4N would deliver 1.0.
    UByte4 = 5,
    Short2 = 6,
    Short4 = 7,
    UByte4N = 8,
    Short2N = 9,
    Short4N = 10,
    UShort2N = 11,
    UShort4N = 12,
    UDec3 = 13,
    Dec3N = 14,
    Float16_2 = 15,
    Float16_4 = 16,
    Unused = 17,
};

enum class DeclMethod : std::uint8_t { Default = 0, PartialU = 1, PartialV = 2, CrossUV = 3, UV = 4, LookUp = 5, LookUpPresampled = 6 };

enum class DeclUsage : std::uint8_t {
    Position = 0,
    BlendWeight = 1,
    BlendIndices = 2,
    Normal = 3,
    PSize = 4,
    TexCoord = 5,
    Tangent = 6,
    Binormal = 7,
    TessFactor = 8,
    // Marks positions already transformed to screen space, which bypass the world, view and
    // projection matrices.
    PositionT = 9,
    Color = 10,
    Fog = 11,
    Depth = 12,
    Sample = 13,
};

// Eight bytes without padding, field for field D3DVERTEXELEMENT9; the one-byte enumeration types
// above keep it that size. The offset is in bytes from the start of the vertex.
struct VertexElement {
    std::uint16_t stream = 0;
    std::uint16_t offset = 0;
    DeclType type = DeclType::Float3;
    DeclMethod method = DeclMethod::Default;
    DeclUsage usage = DeclUsage::Position;
    std::uint8_t usageIndex = 0;
};

// A value of any enumeration above as the 32-bit word the state setters take.
template <typename E>
constexpr std::uint32_t Value(E e)
{
    // Converts numerically, so a float passed here is truncated, 1.5f becoming 1; floats need
    // FloatBits.
    return static_cast<std::uint32_t>(e);
}

// Colours packed as Direct3D packs them: alpha in the top byte, then red,
// green, blue.
using Color = std::uint32_t;
// MakeArgb(255, 18, 52, 86) is 0xFF123456. Each channel is masked and not clamped, so 256 becomes
// 0.
constexpr Color MakeArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// A float state value stored bit for bit.
std::uint32_t FloatBits(float f);
float BitsFloat(std::uint32_t bits);

// Row-major 4x4 matrix for row vectors (p' = p * M, translation in row 3),
// the layout the game keeps.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // at(3, 1) is m[13], the y translation. Neither index is checked.
    float& at(int row, int column) { return m[static_cast<std::size_t>(row * 4 + column)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(row * 4 + column)]; }
    // Compares as floats, not as bits: 0 equals -0, and a matrix holding a NaN differs even from
    // itself.
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

// a * b: a acts first.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

struct Vector3f {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vector3f&, const Vector3f&) = default;
};

// Field for field the record the renderer keeps.
struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0;
    friend bool operator==(const Material&, const Material&) = default;
};

// The type decides which fields count: directional lights use direction, point lights position,
// range and attenuation, and spot lights all of these plus falloff and the cone angles.
struct Light {
    LightType type = LightType::Directional;
    ColorValue diffuse;
    ColorValue specular;
    ColorValue ambient;
    Vector3f position;
    Vector3f direction;
    float range = 0;
    float falloff = 0;
    // Brightness is divided by a0 + a1 * d + a2 * d * d: with 1, 0 and 0.25 a point at distance 2
    // gets one half. The zero defaults give a zero divisor, so point and spot lights need at least
    // one set.
    float attenuation0 = 0;
    float attenuation1 = 0;
    float attenuation2 = 0;
    // Theta is the full inner cone angle and phi the full outer one, both in radians; falloff
    // shapes the fade between them.
    float theta = 0;
    float phi = 0;
    friend bool operator==(const Light&, const Light&) = default;
};

struct Viewport {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Depth is mapped to minZ + z * (maxZ - minZ): a range of 0.5 to 1 places z = 0.5 at 0.75.
    float minZ = 0;
    float maxZ = 1;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// Left, top inclusive; right, bottom exclusive; y grows downwards.
struct Rect {
    // Half-open edges make sizes plain differences: {2, 3, 10, 7} is 8 wide and 4 high, and equal
    // edges mean an empty rectangle.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct LockedRect {
    // Bytes from one row to the next, which for a partial lock exceeds the bytes of a row in the
    // rectangle; row y starts at bits + y * pitch.
    std::int32_t pitch = 0;
    void* bits = nullptr;
};

struct SurfaceDesc {
    Format format = Format::Unknown;
    std::uint32_t usage = 0;
    Pool pool = Pool::Default;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Bytes per pixel of a colour format, 0 for formats without colour texels.
std::uint32_t BytesPerPixel(Format format);
bool HasAlpha(Format format);

}  // namespace vt::gfx
