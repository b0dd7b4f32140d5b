// The vertex half of the fixed-function pipeline: lighting of every light
// type, material sources and switches, texture-coordinate generation and
// transforms, and vertex blending, each against Direct3D's formulas
// evaluated on the CPU (in world space, so that the device's move of lights
// into camera space is checked too).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tests/platform/gfx/headless_device.h"

namespace vt::gfx::testing {
namespace {

// Checks the device's fixed-function vertex stage by drawing quads into a small target and
// comparing pixels with values computed here in double precision. The vector and matrix helpers
// feed CpuLighting, which works out the colours a LightingCase must give, while the device
// receives the same case as render states, lights and transforms. The other tests derive a texel,
// a shift along x or a grey level by formula. Within a quad all corners share one normal, colour
// and set of weights, so interpolation leaves those values alone. Matrices act on row vectors,
// which puts translations in the fourth row.
struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(V3 a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back unchanged, which avoids a division by zero.
V3 Normalized(V3 a) { return Length(a) > 0 ? a * (1 / Length(a)) : a; }

// p * M for a row vector (w = 1 for points, 0 for directions).
V3 Transform(V3 p, const Matrix4& m, double w)
{
    // The fourth column is left out and nothing is divided by w, so this holds only for affine
    // matrices, such as the worlds and views used here.
    return {p.x * m.at(0, 0) + p.y * m.at(1, 0) + p.z * m.at(2, 0) + w * m.at(3, 0),
            p.x * m.at(0, 1) + p.y * m.at(1, 1) + p.z * m.at(2, 1) + w * m.at(3, 1),
            p.x * m.at(0, 2) + p.y * m.at(1, 2) + p.z * m.at(2, 2) + w * m.at(3, 2)};
}

// A normal through the inverse transpose of the upper 3x3.
V3 TransformNormal(V3 n, const Matrix4& m)
{
    // The inverse transpose keeps a normal at right angles to its surface under uneven scale. It
    // also changes the length: under Scaling(0.5) the inverse is 2 and a unit normal comes out
    // with length 2, which the scaled-world lighting cases depend on. The upper 3x3 must be
    // invertible, as every entry is divided by det.
    const double a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2), d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2),
                 g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Rows of the inverse; n * inverse^T = inverse * n.
    const double inv[3][3] = {{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
                              {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
                              {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}};
    return {inv[0][0] * n.x + inv[0][1] * n.y + inv[0][2] * n.z, inv[1][0] * n.x + inv[1][1] * n.y + inv[1][2] * n.z,
            inv[2][0] * n.x + inv[2][1] * n.y + inv[2][2] * n.z};
}

// Only the entries that differ from the identity are set.
Matrix4 Translation(float x, float y, float z)
{
    Matrix4 m;
    m.at(3, 0) = x;
    m.at(3, 1) = y;
    m.at(3, 2) = z;
    return m;
}

// A positive angle turns +x towards +y: at 30 degrees (1, 0, 0) goes to (0.866, 0.5, 0).
Matrix4 RotationZ(float degrees)
{
    const float r = degrees * 3.14159265f / 180.0f;
    Matrix4 m;
    m.at(0, 0) = std::cos(r);
    m.at(0, 1) = std::sin(r);
    m.at(1, 0) = -std::sin(r);
    m.at(1, 1) = std::cos(r);
    return m;
}

// A positive angle turns +z towards +x, so at 60 degrees the normal (0, 0, -1) becomes (-0.866, 0,
// -0.5). Swapping the signs of the two sines would turn the other way.
Matrix4 RotationY(float degrees)
{
    const float r = degrees * 3.14159265f / 180.0f;
    Matrix4 m;
    m.at(0, 0) = std::cos(r);
    m.at(0, 2) = -std::sin(r);
    m.at(2, 0) = std::sin(r);
    m.at(2, 2) = std::cos(r);
    return m;
}

// With one factor on all three axes a normal keeps its direction and changes only in length, by 1
// / k.
Matrix4 Scaling(float k)
{
    Matrix4 m;
    m.at(0, 0) = m.at(1, 1) = m.at(2, 2) = k;
    return m;
}

// Camera space x, y in -1/scale..1/scale fill the target; z / 10 is the depth.
Matrix4 Orthographic(float scale = 1)
{
    // There is no perspective, so w stays 1. With scale 2 the range -0.5 to 0.5 fills the target,
    // and a quad 5 units from the camera gets depth 0.5.
    Matrix4 m;
    m.at(0, 0) = m.at(1, 1) = scale;
    m.at(2, 2) = 0.1f;
    return m;
}

// Clamps to 0..1, then rounds to nearest: 0.5 x 255 = 127.5 becomes 128, or 0x80. Without the
// clamp a sum above 1 would spill into the neighbouring channel.
std::uint32_t PackRgb(V3 c, double alpha)
{
    auto q = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return q(alpha) << 24 | q(c.x) << 16 | q(c.y) << 8 | q(c.z);
}

V3 Rgb(const ColorValue& c) { return {c.r, c.g, c.b}; }
// Alpha is dropped; callers that need it take it from the top byte themselves.
V3 Rgb(std::uint32_t argb) { return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0}; }
V3 Mul(V3 a, V3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// The device reads this as raw bytes, so the layout must agree with the declaration in the
// lighting test: position at 0, normal at 12, the colours at 24 and 28.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t diffuse, specular;
};

// One row of the lighting table. It is read twice, by the test to set up the device and by
// CpuLighting to compute the answer, so a new field needs handling in both places. The defaults
// describe a quad that faces the camera, has no lights and takes its colours from the material; a
// case changes only what it is about.
struct LightingCase {
    const char* name = "";
    std::vector<Light> lights;
    Material material;
    std::uint32_t ambient = 0;
    V3 normal{0, 0, -1};
    Matrix4 world;
    bool normalize = false;
    bool localViewer = true;
    bool specular = false;
    bool colorVertex = false;
    MaterialColorSource diffuseSource = MaterialColorSource::Material;
    MaterialColorSource ambientSource = MaterialColorSource::Material;
    MaterialColorSource specularSource = MaterialColorSource::Material;
    MaterialColorSource emissiveSource = MaterialColorSource::Material;
    // The two differ in colour and in alpha, 0xFF against 0x80, so mixing up Color1 and Color2
    // shows in the pixel.
    std::uint32_t vertexDiffuse = 0xFF2040C0, vertexSpecular = 0x80C08040;
    // Half the quad's side in world units.
    float half = 0.6f;
};

// The view: a turn about z and a step back, so camera space differs from
// world space.
Matrix4 View() { return Multiply(RotationZ(30), Translation(0, 0, 5)); }

// The colours are clamped to 0..1; the alphas are passed on as their source gives them. Diffuse
// and specular stay apart because the test reads each separately and does the final addition
// itself.
struct LitColours {
    V3 diffuse;
    double diffuseAlpha;
    V3 specular;
    double specularAlpha;
};

// Direct3D's lighting of the quad's vertices (all four light alike: see
// the cases), evaluated in world space.
LitColours CpuLighting(const LightingCase& c, V3 position)
{
    const Matrix4 view = View();
    // The camera in world space: the view is a turn and a translation.
    const Matrix4 rotation = RotationZ(30);
    // The inverse of the view applied to the camera's origin. The turn about z leaves a point on
    // that axis where it is, so this is (0, 0, -5).
    const V3 camera = Transform(V3{0, 0, -5}, RotationZ(-30), 1);
    const V3 p = Transform(position, c.world, 1);
    V3 n = TransformNormal(c.normal, c.world);
    // Without normalisation the camera-space normal keeps its length; a
    // turn of the view does not change it.
    if (c.normalize)
        n = Normalized(n);
    (void)view;
    (void)rotation;
    // Vertex colours count only when colorVertex is set; otherwise a source of Color1 or Color2
    // falls through to the material. Alpha travels with the colour: with Color1 as the diffuse
    // source, 0xFF2040C0 gives alpha 1 in place of the material's 0.75.
    auto source = [&](MaterialColorSource s, const ColorValue& material) -> std::pair<V3, double> {
        if (c.colorVertex && s == MaterialColorSource::Color1)
            return {Rgb(c.vertexDiffuse), (c.vertexDiffuse >> 24) / 255.0};
        if (c.colorVertex && s == MaterialColorSource::Color2)
            return {Rgb(c.vertexSpecular), (c.vertexSpecular >> 24) / 255.0};
        return {Rgb(material), material.a};
    };
    const auto [diffuseSource, diffuseAlpha] = source(c.diffuseSource, c.material.diffuse);
    const auto [ambientSource, ambientAlpha] = source(c.ambientSource, c.material.ambient);
    const auto [specularSource, specularAlpha] = source(c.specularSource, c.material.specular);
    const auto [emissiveSource, emissiveAlpha] = source(c.emissiveSource, c.material.emissive);
    (void)ambientAlpha;
    (void)emissiveAlpha;
    // The global ambient starts the sum, so no light's range or cone dims it; the other two sums
    // start at zero.
    V3 ambientSum = Rgb(c.ambient), diffuseSum, specularSum;
    // Far away, the viewer lies along the camera's -z, turned into world space.
    const V3 viewerFar = Transform(V3{0, 0, -1}, RotationZ(-30), 0);
    for (const Light& light : c.lights) {
        V3 toLight;
        double attenuation = 1;
        if (light.type == LightType::Directional) {
            // A light's direction is the way its rays travel, so it is reversed to point from the
            // surface to the light. Directional lights have no distance and keep attenuation 1.
            toLight = Normalized(V3{light.direction.x, light.direction.y, light.direction.z} * -1);
        } else {
            const V3 offset = V3{light.position.x, light.position.y, light.position.z} - p;
            const double d = Length(offset);
            toLight = Normalized(offset);
            // For the light at (0, 0, -3) and the corner (0.6, 0.6, 0), d is 3.118 and 0.5 + 0.1 d
            // + 0.05 d x d is 1.298, so the factor is 0.771. Beyond the range the light drops out
            // entirely, its ambient part included.
            attenuation = d > light.range
                              ? 0
                              : 1 / (light.attenuation0 + light.attenuation1 * d + light.attenuation2 * d * d);
            if (light.type == LightType::Spot) {
                const double rho = Dot(toLight * -1, Normalized(V3{light.direction.x, light.direction.y, light.direction.z}));
                // theta and phi are full cone angles in radians, hence the halves. These are
                // cosines, so the inner cone has the larger value and a larger rho lies nearer the
                // axis.
                const double inner = std::cos(light.theta / 2), outer = std::cos(light.phi / 2);
                // Full strength inside the inner cone, nothing outside the outer one, a power
                // curve between. With theta 0.2, phi 1.0 and falloff 2, rho 0.978 lies between
                // 0.878 and 0.995; the fraction is about 0.86, and squared about 0.73.
                const double spot = rho > inner ? 1 : rho <= outer ? 0 : std::pow((rho - outer) / (inner - outer), light.falloff);
                attenuation *= spot;
            }
        }
        // The normal is not assumed to have unit length: doubled by a half-size world it can give
        // 2 here, and so twice the light. A negative product means the light is behind the surface
        // and counts as 0.
        const double nDotL = std::max(Dot(n, toLight), 0.0);
        // Ambient follows range and cone but not the normal, so a light from behind still adds it.
        ambientSum = ambientSum + Rgb(light.ambient) * attenuation;
        diffuseSum = diffuseSum + Rgb(light.diffuse) * (attenuation * nDotL);
        // A side turned from the light gets no highlight, even where the half vector would still
        // give one.
        if (c.specular && nDotL > 0) {
            const V3 toViewer = c.localViewer ? Normalized(camera - p) : viewerFar;
            const V3 h = Normalized(toLight + toViewer);
            // The cosine is clamped before the power, since a negative base with a fractional
            // exponent has no real result. A power of zero or less counts as a full highlight.
            const double highlight = c.material.power > 0 ? std::pow(std::max(Dot(n, h), 0.0), c.material.power) : 1;
            specularSum = specularSum + Rgb(light.specular) * (attenuation * highlight);
        }
    }
    const V3 diffuse = emissiveSource + Mul(ambientSource, ambientSum) + Mul(diffuseSource, diffuseSum);
    // Clamping comes after all lights are summed and the material applied. In the two-light case
    // red reaches 0.753 + 0.673 = 1.426, which times 0.8 plus 0.05 is 1.19 and becomes 1, while
    // green stays at 0.82. Clamping each light by itself would change such sums.
    auto saturate = [](V3 v) { return V3{std::clamp(v.x, 0.0, 1.0), std::clamp(v.y, 0.0, 1.0), std::clamp(v.z, 0.0, 1.0)}; };
    return {saturate(diffuse), diffuseAlpha, saturate(Mul(specularSource, specularSum)), specularAlpha};
}

// Holds the 40 x 8 target the tests share. Across -1..1 a pixel is 0.05 wide and 0.25 high, and
// the expected positions are built on these numbers, so a change of size must be carried into
// them.
class VertexPipelineTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        HeadlessDeviceTest::SetUp();
        // The base fixture may have skipped or failed, and then there may be no device to make a
        // texture with.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_target = device().CreateTexture(40, 8, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    }
    void TearDown() override
    {
        // The target goes before the base fixture tears down what it set up.
        m_target.reset();
        HeadlessDeviceTest::TearDown();
    }
    Image ReadTarget() { return Read(m_target->GetSurfaceLevel(0)); }
    // The clear is to zero, alpha included, so a pixel that no draw has covered reads 0. Each case
    // calls this again, which keeps the previous picture out.
    void UseTarget()
    {
        ASSERT_TRUE(device().SetRenderTarget(0, m_target->GetSurfaceLevel(0)));
        device().Clear({}, ClearFlags::Target, 0, 1.0f, 0);
    }

    std::unique_ptr<Texture> m_target;
};

// Colours come in as packed ARGB whose alpha is ignored and set to 1; ambient and specular default
// to black. The direction need not have unit length, as CpuLighting normalises it.
Light Directional(V3 direction, std::uint32_t diffuse, std::uint32_t ambient = 0, std::uint32_t specular = 0)
{
    auto colour = [](std::uint32_t c) {
        const V3 v = Rgb(c);
        return ColorValue{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z), 1};
    };
    Light l;
    l.type = LightType::Directional;
    l.direction = {static_cast<float>(direction.x), static_cast<float>(direction.y), static_cast<float>(direction.z)};
    l.diffuse = colour(diffuse);
    l.ambient = colour(ambient);
    l.specular = colour(specular);
    return l;
}

// Takes the colours from Directional, then changes the type. Every point light therefore carries a
// dim ambient of 0x20 and a white specular colour besides its diffuse; the direction passed on
// plays no part for a point light.
Light Point(V3 position, std::uint32_t diffuse, float range, float a0, float a1, float a2)
{
    Light l = Directional({0, 0, 1}, diffuse, 0xFF202020, 0xFFFFFFFF);
    l.type = LightType::Point;
    l.position = {static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z)};
    l.range = range;
    l.attenuation0 = a0;
    l.attenuation1 = a1;
    l.attenuation2 = a2;
    return l;
}

// Attenuation is a constant 1 and the range 100, so at the distances used here only the cone dims
// the light.
Light Spot(V3 position, V3 direction, float theta, float phi, float falloff)
{
    Light l = Point(position, 0xFFFFC080, 100, 1, 0, 0);
    l.type = LightType::Spot;
    l.direction = {static_cast<float>(direction.x), static_cast<float>(direction.y), static_cast<float>(direction.z)};
    l.theta = theta;
    l.phi = phi;
    l.falloff = falloff;
    return l;
}

// Draws each row of the table twice, showing first the diffuse and then the specular vertex
// colour, and compares a pixel at the middle with CpuLighting. One device serves the entire table,
// so each pass sets again the states its case depends on.
TEST_F(VertexPipelineTest, EachLightTypeAndSwitchLightsAsDirect3D)
{
    Material material;
    material.diffuse = {0.8f, 0.6f, 0.4f, 0.75f};
    material.ambient = {0.5f, 0.25f, 1.0f, 1.0f};
    material.specular = {1.0f, 0.5f, 0.25f, 0.5f};
    material.emissive = {0.05f, 0.1f, 0.0f, 1.0f};
    material.power = 8;
    // The quad lies in the world's z = 0 plane around the origin; its
    // corners sit symmetrically about the z axis, so lights on that axis
    // light them alike and the interpolated colour is the vertex colour.
    std::vector<LightingCase> cases;
    // Each case gets its own copy of the shared material before fill runs, so a change in one
    // cannot reach the next.
    auto add = [&](const char* name, auto fill) {
        LightingCase c;
        c.name = name;
        c.material = material;
        fill(c);
        cases.push_back(c);
    };
    // The normal has length 1.118 and is not normalised, which brightens the result: its product
    // with the light direction is 0.884, where a unit normal would give 0.791.
    add("directional, tilted normal", [](LightingCase& c) {
        c.lights = {Directional({0.3, -0.2, 1}, 0xFFC08040, 0xFF101010)};
        c.ambient = 0xFF302010;
        c.normal = {0.4, 0.3, -1};
    });
    add("directional from behind gives ambient only", [](LightingCase& c) {
        c.lights = {Directional({0, 0, -1}, 0xFFFFFFFF, 0xFF404040)};
        c.ambient = 0xFF101010;
    });
    add("point light with attenuation", [](LightingCase& c) {
        c.lights = {Point({0, 0, -3}, 0xFFFFFFFF, 10, 0.5f, 0.1f, 0.05f)};
    });
    // The corner is 3.118 away and the range is 2, so the light's own ambient vanishes too,
    // leaving the global ambient and the emissive colour.
    add("point light out of range", [](LightingCase& c) {
        c.lights = {Point({0, 0, -3}, 0xFFFFFFFF, 2, 1, 0, 0)};
        c.ambient = 0xFF202020;
    });
    add("spot inside the inner cone", [](LightingCase& c) {
        c.lights = {Spot({0, 0, -4}, {0, 0, 1}, 1.2f, 1.6f, 1)};
    });
    add("spot between the cones", [](LightingCase& c) {
        c.lights = {Spot({0, 0, -4}, {0, 0, 1}, 0.2f, 1.0f, 2)};
    });
    // cos 0.15 = 0.989 is above rho 0.978, so the light adds nothing and, with no global ambient,
    // only the emissive colour is left.
    add("spot outside the outer cone", [](LightingCase& c) {
        c.lights = {Spot({0, 0, -4}, {0, 0, 1}, 0.1f, 0.3f, 1)};
    });
    add("two lights sum and saturate", [](LightingCase& c) {
        c.lights = {Directional({0, 0, 1}, 0xFFC0C0C0), Directional({0.5, 0, 1}, 0xFFC08080)};
    });
    // Diffuse comes from 0xFF2040C0, ambient and emissive both from 0x80C08040; the alpha is that
    // of the diffuse source, 1.
    add("vertex colours as sources", [](LightingCase& c) {
        c.lights = {Directional({0.2, 0.1, 1}, 0xFFA0A0A0, 0xFF202020)};
        c.ambient = 0xFF404040;
        c.colorVertex = true;
        c.diffuseSource = MaterialColorSource::Color1;
        c.ambientSource = MaterialColorSource::Color2;
        c.emissiveSource = MaterialColorSource::Color2;
    });
    add("vertex sources ignored without colour vertex", [](LightingCase& c) {
        c.lights = {Directional({0.2, 0.1, 1}, 0xFFA0A0A0)};
        c.colorVertex = false;
        c.diffuseSource = MaterialColorSource::Color1;
    });
    // Half size doubles the normal, so red is 0.502 x 2 x 0.8 + 0.05 = 0.85; the next case
    // normalises it and gets 0.45. With half at 1.2 the quad is as large in the world as in the
    // other cases.
    add("scaled world, normals kept", [](LightingCase& c) {
        c.lights = {Directional({0, 0, 1}, 0xFF808080)};
        c.world = Scaling(0.5f);
        c.normalize = false;
        c.half = 1.2f;
    });
    add("scaled world, normals normalised", [](LightingCase& c) {
        c.lights = {Directional({0, 0, 1}, 0xFF808080)};
        c.world = Scaling(0.5f);
        c.normalize = true;
        c.half = 1.2f;
    });
    // The normal ends up 40 degrees off the light, and cos 40 = 0.766 scales the diffuse part.
    add("turned world", [](LightingCase& c) {
        c.lights = {Directional({0, 0, 1}, 0xFFFFFFFF)};
        c.normal = {0, 0, -1};
        c.world = RotationY(40);
        c.normalize = true;
    });
    add("specular, local viewer", [](LightingCase& c) {
        c.lights = {Point({0, 0, -3}, 0xFF808080, 20, 1, 0, 0)};
        c.normalize = true;
        c.localViewer = true;
        c.specular = true;
    });
    // A distant viewer and a directional light give one half vector for the entire quad, so the
    // highlight is the same at every corner.
    add("specular, viewer far away", [](LightingCase& c) {
        c.lights = {Directional({0.3, 0, 1}, 0xFF808080, 0, 0xFFFFFFFF)};
        c.normal = {0.1, 0, -1};
        c.normalize = true;
        c.localViewer = false;
        c.specular = true;
    });
    add("specular from the vertex colour", [](LightingCase& c) {
        c.lights = {Directional({0.1, 0, 1}, 0xFF808080, 0, 0xFFC0C0C0)};
        c.normalize = true;
        c.localViewer = false;
        c.specular = true;
        c.colorVertex = true;
        c.specularSource = MaterialColorSource::Color2;
    });

    const VertexElement elements[] = {
        {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
        {0, 12, DeclType::Float3, DeclMethod::Default, DeclUsage::Normal, 0},
        {0, 24, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 0},
        {0, 28, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 1},
    };
    auto declaration = device().CreateVertexDeclaration(elements);
    for (const LightingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Device& d = device();
        UsePlainState();
        UseTarget();
        d.SetVertexDeclaration(declaration.get());
        d.SetRenderState(RenderState::Lighting, 1);
        d.SetRenderState(RenderState::Ambient, c.ambient);
        d.SetRenderState(RenderState::NormalizeNormals, c.normalize);
        d.SetRenderState(RenderState::LocalViewer, c.localViewer);
        d.SetRenderState(RenderState::SpecularEnable, c.specular);
        d.SetRenderState(RenderState::ColorVertex, c.colorVertex);
        d.SetRenderState(RenderState::DiffuseMaterialSource, Value(c.diffuseSource));
        d.SetRenderState(RenderState::AmbientMaterialSource, Value(c.ambientSource));
        d.SetRenderState(RenderState::SpecularMaterialSource, Value(c.specularSource));
        d.SetRenderState(RenderState::EmissiveMaterialSource, Value(c.emissiveSource));
        d.SetMaterial(c.material);
        // Goes through every slot, not only those in use, so that lights left on by an earlier
        // case are switched off. A case must not hold more than kMaxLights, or CpuLighting would
        // count lights the device never gets.
        for (std::uint32_t i = 0; i < kMaxLights; ++i) {
            d.LightEnable(i, i < c.lights.size());
            if (i < c.lights.size())
                d.SetLight(i, c.lights[i]);
        }
        d.SetTransform(TransformState::World, c.world);
        d.SetTransform(TransformState::View, View());
        d.SetTransform(TransformState::Projection, Orthographic(2));
        const auto n = c.normal;
        auto vertex = [&](float x, float y) {
            return LitVertex{x, y, 0, static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z),
                             c.vertexDiffuse, c.vertexSpecular};
        };
        const float h = c.half;
        const LitVertex quad[] = {vertex(-h, h), vertex(h, h), vertex(-h, -h), vertex(h, -h)};
        // The table keeps every light, and the camera, on the z axis or far
        // away, so the four corners light alike and the pixel shows the
        // colour of a corner.
        const LitColours expected = CpuLighting(c, {h, h, 0});
        // With specular off the pipeline does not add the specular colour, so choosing it as the
        // stage's first argument is what makes it readable in every case.
        for (const bool readSpecular : {false, true}) {
            d.SetTextureStageState(0, TextureStageState::ColorArg1,
                                   readSpecular ? TextureArg::Specular : TextureArg::Diffuse);
            d.SetTextureStageState(0, TextureStageState::AlphaArg1,
                                   readSpecular ? TextureArg::Specular : TextureArg::Diffuse);
            ASSERT_TRUE(d.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(LitVertex)));
            // With specular on, the combiner adds the specular colour last.
            V3 colour = readSpecular ? expected.specular : expected.diffuse;
            // In the specular reading the colour therefore counts twice. PackRgb clamps the sum,
            // and alpha comes from the selected colour alone.
            if (c.specular)
                colour = colour + expected.specular;
            const std::uint32_t pixel =
                PackRgb(colour, readSpecular ? expected.specularAlpha : expected.diffuseAlpha);
            EXPECT_TRUE(NearArgb(ReadTarget().At(20, 4), pixel, 2)) << (readSpecular ? "specular" : "diffuse");
        }
    }
}

// Each texel's colour names its position, so a pixel shows exactly which texel the generated or
// transformed coordinate reached. The switch near the end computes the same coordinate by hand for
// each kind of case.
TEST_F(VertexPipelineTest, GeneratedAndTransformedCoordinatesPickTheTexelDirect3DPicks)
{
    // A 16 x 16 texture whose texel (x, y) holds x in red and y in green.
    auto texture = MakeTexture(Format::A8R8G8B8, 16, 16, [](std::uint32_t x, std::uint32_t y) {
        return 0xFF000000u | x * 16 << 16 | y * 16 << 8;
    });
    // The CPU side of picking a texel: u = 0.3 gives floor(4.8) = 4, so red 0x40, and v = 0.6
    // gives row 9, so green 0x90. Coordinates past an edge stick to the last texel.
    auto texelAt = [](double u, double v) {
        const auto x = static_cast<std::uint32_t>(std::clamp(std::floor(u * 16), 0.0, 15.0));
        const auto y = static_cast<std::uint32_t>(std::clamp(std::floor(v * 16), 0.0, 15.0));
        return 0xFF000000u | x * 16 << 16 | y * 16 << 8;
    };
    struct GenVertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v, w, q;
    };
    // Three coordinate sets overlay the same bytes at offset 24, read as four, three and one
    // component. A case picks one through its index, and that decides how many components enter
    // the matrix.
    const VertexElement elements[] = {
        {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
        {0, 12, DeclType::Float3, DeclMethod::Default, DeclUsage::Normal, 0},
        {0, 24, DeclType::Float4, DeclMethod::Default, DeclUsage::TexCoord, 0},
        {0, 24, DeclType::Float3, DeclMethod::Default, DeclUsage::TexCoord, 1},
        {0, 24, DeclType::Float1, DeclMethod::Default, DeclUsage::TexCoord, 2},
    };
    auto declaration = device().CreateVertexDeclaration(elements);

    // A matrix that maps camera-space (x, y, z) to (x/8 + z/20, y/8 + 0.5,
    // z): projected by z it gives u, v that vary over the quad.
    Matrix4 projector;
    projector.at(0, 0) = 0.125f;
    projector.at(2, 0) = 0.05f;
    projector.at(1, 1) = 0.125f;
    projector.at(3, 1) = 0.5f;
    projector.at(2, 2) = 1;
    projector.at(3, 2) = 0;

    struct Case {
        const char* name;
        std::uint32_t index;
        std::uint32_t flags;
        Matrix4 matrix;
        Matrix4 world;
        V3 normal{0, 0, -1};
    };
    Matrix4 scaleAndShift;  // u' = 0.5 u + 0.25 w (row 3 for three components), v' = v
    scaleAndShift.at(0, 0) = 0.5f;
    scaleAndShift.at(2, 0) = 0.25f;
    // The coordinate enters as (u, v, w, 1), so the fourth row is added as it stands: (0.3, 0.6)
    // becomes (0.8, 0.85), texel (12, 13).
    Matrix4 fourthRow;  // three components: the translation comes from row 4
    fourthRow.at(3, 0) = 0.5f;
    fourthRow.at(3, 1) = 0.25f;
    Matrix4 normalToUv;  // (nx, ny, nz) -> (nx/2 + 0.5, ny/2 + 0.5)
    normalToUv.at(0, 0) = 0.5f;
    normalToUv.at(1, 1) = 0.5f;
    normalToUv.at(3, 0) = 0.5f;
    normalToUv.at(3, 1) = 0.5f;
    // Here q' = 2.5 divides both coordinates, giving u = 0.12 and v = 0.24, texel (1, 3).
    Matrix4 wDivide;  // four components divided by the fourth: q' = 2q
    wDivide.at(3, 3) = 2;
    // A lone u is followed by 1, so the second row is added to it: 0.3 + 0.5 = 0.8. Count1 yields
    // no second coordinate, and v is expected to be 0.
    Matrix4 oneComponent;  // u' = u + 0.5: the translation of one component sits in row 2
    oneComponent.at(1, 0) = 0.5f;
    const Case cases[] = {
        {"pass-through, no transform", 0, TextureTransformFlags::Disable, Matrix4{}, Matrix4{}},
        {"three components, count 2", 1, TextureTransformFlags::Count2, scaleAndShift, Matrix4{}},
        {"three components, translation in row 4", 1, TextureTransformFlags::Count2, fourthRow, Matrix4{}},
        {"three components projected", 1, TextureTransformFlags::Count3 | TextureTransformFlags::Projected, Matrix4{},
         Matrix4{}},
        {"four components projected", 0, TextureTransformFlags::Count4 | TextureTransformFlags::Projected, wDivide,
         Matrix4{}},
        {"one component", 2, TextureTransformFlags::Count1, oneComponent, Matrix4{}},
        {"camera-space position projected", TexCoordIndex::CameraSpacePosition,
         TextureTransformFlags::Count3 | TextureTransformFlags::Projected, projector, Matrix4{}},
        {"camera-space normal", TexCoordIndex::CameraSpaceNormal, TextureTransformFlags::Count3, normalToUv,
         RotationY(30), {0.2, 0.3, -1}},
    };
    // u, v, w, q of every vertex; positions span camera x, y in -1..1.
    const float u = 0.3f, v = 0.6f, w = 1.5f, q = 1.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device& d = device();
        UseTextureOnly(texture.get());
        UseTarget();
        d.SetVertexDeclaration(declaration.get());
        d.SetTextureStageState(0, TextureStageState::TexCoordIndex, c.index);
        d.SetTextureStageState(0, TextureStageState::TextureTransformFlags, c.flags);
        d.SetTransform(TransformState::Texture0, c.matrix);
        d.SetTransform(TransformState::World, c.world);
        // Puts the quad, which lies at z = 0, at camera z = 4, the value the camera-space position
        // case divides by.
        d.SetTransform(TransformState::View, Translation(0, 0, 4));
        d.SetTransform(TransformState::Projection, Orthographic());
        const auto n = c.normal;
        auto vertex = [&](float x, float y) {
            return GenVertex{x, y, 0, static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z), u, v, w, q};
        };
        // Wide enough for the turned world; the normal is the same at every
        // corner, so generated normals do not vary.
        const GenVertex quad[] = {vertex(-2, 1), vertex(2, 1), vertex(-2, -1), vertex(2, -1)};
        ASSERT_TRUE(d.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(GenVertex)));
        const Image image = ReadTarget();
        // Pixel (px, py): camera x = -1 + (px + 0.5) / 20, y = 1 - (py + 0.5) / 4.
        for (const auto& [px, py] : {std::pair{5u, 1u}, std::pair{30u, 6u}}) {
            // Only the camera-space position case depends on the pixel. Pixel (5, 1) is at
            // (-0.725, 0.625) and gives u = 0.027, v = 0.145, texel (0, 2); pixel (30, 6) gives
            // texel (1, 1).
            const double cx = -1 + (px + 0.5) / 20.0, cy = 1 - (py + 0.5) / 4.0;
            double eu = 0, ev = 0;
            // Rows that share an index are told apart by flags or matrix, so a new row with index
            // 0 or 1 must fit one of these formulas or get a branch of its own.
            switch (c.index) {
            case 0:
                if (c.flags == TextureTransformFlags::Disable) {
                    eu = u, ev = v;
                } else {  // (u, v, w, q) * matrix, divided by the fourth
                    eu = u / (2 * q), ev = v / (2 * q);
                }
                break;
            case 1:
                if (c.flags & TextureTransformFlags::Projected)
                    eu = u / w, ev = v / w;
                else if (c.matrix == scaleAndShift)
                    eu = 0.5 * u + 0.25 * w, ev = v;
                else
                    eu = u + 0.5, ev = v + 0.25;
                break;
            case 2:
                eu = u + 0.5, ev = 0;
                break;
            case TexCoordIndex::CameraSpacePosition: {
                // Camera space: (cx, cy, 4); through the projector, divided by z.
                const double z = 4;
                eu = (cx * 0.125 + z * 0.05) / z, ev = (cy * 0.125 + 0.5) / z;
                break;
            }
            default: {
                // The normal through the world turn into camera space (the
                // view only moves).
                const V3 camera = TransformNormal(c.normal, c.world);
                // (0.2, 0.3, -1) turned by 30 degrees has x = 0.173 - 0.5 = -0.327, so u = 0.337
                // and v = 0.65, texel (5, 10). The normal is not normalised on the way.
                eu = camera.x / 2 + 0.5, ev = camera.y / 2 + 0.5;
                break;
            }
            }
            EXPECT_EQ(image.At(px, py), texelAt(eu, ev)) << "pixel " << px << ", " << py << ": u " << eu << " v " << ev;
        }
    }
}

// The offsets must match the declaration in the test: weights at 12, indices at 24, colour at 28.
// The four index bytes are declared as UByte4 or as a colour, depending on the case.
struct BlendVertex {
    float x, y, z;
    float weights[3];
    std::uint32_t indices;
    std::uint32_t colour;
};

// Where the quad lands tells how the matrices were mixed: each weight goes to one matrix in turn,
// and the last matrix takes what is left of 1. A weight of 0.25 gives 0.25 x -0.5 + 0.75 x 0.5 =
// 0.25, so the quad covers x from 0.15 to 0.35, pixels 23 to 26.
TEST_F(VertexPipelineTest, VertexBlendingMixesTheWorldMatricesByWeight)
{
    // A thin quad around x = 0; each world matrix moves it along x. The
    // target is 40 pixels wide over x in -1..1 (0.05 a pixel).
    struct Case {
        const char* name;
        VertexBlendFlags blend;
        bool indexed;
        DeclType indexType;
        std::array<float, 3> weights;
        std::uint32_t indices;  // bytes in memory order
        double expectedShift;
    };
    const std::array<float, 8> shifts{-0.5f, 0.5f, 0.2f, -0.3f, 0.0f, 0.6f, -0.7f, 0.35f};
    // As UByte4 the lowest byte is the first index, so 5 | 7 << 8 means 5, then 7. A colour has
    // red in bits 16 to 23 and green in 8 to 15, so 2 | 6 << 8 | 5 << 16 means 5, then 6: a shift
    // of 0.3 - 0.35 = -0.05. Taken in byte order it would be 2, then 6, and -0.25.
    const Case cases[] = {
        {"two matrices by one weight", VertexBlendFlags::Weights1, false, DeclType::UByte4, {0.25f, 0, 0}, 0,
         0.25 * -0.5 + 0.75 * 0.5},
        {"three matrices by two weights", VertexBlendFlags::Weights2, false, DeclType::UByte4, {0.5f, 0.25f, 0}, 0,
         0.5 * -0.5 + 0.25 * 0.5 + 0.25 * 0.2},
        {"four matrices by three weights", VertexBlendFlags::Weights3, false, DeclType::UByte4, {0.1f, 0.2f, 0.3f}, 0,
         0.1 * -0.5 + 0.2 * 0.5 + 0.3 * 0.2 + 0.4 * -0.3},
        {"off: the world matrix alone", VertexBlendFlags::Disable, false, DeclType::UByte4, {0.25f, 0, 0}, 0, -0.5},
        {"indexed bytes", VertexBlendFlags::Weights1, true, DeclType::UByte4, {0.25f, 0, 0}, 5u | 7u << 8,
         0.25 * 0.6 + 0.75 * 0.35},
        {"indexed colour: the indices read as red, green", VertexBlendFlags::Weights1, true, DeclType::Color,
         {0.5f, 0, 0}, 2u | 6u << 8 | 5u << 16, 0.5 * 0.6 + 0.5 * -0.7},
        {"indexed, no weights: one matrix", VertexBlendFlags::Weights0, true, DeclType::UByte4, {0, 0, 0}, 3,
         -0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case because the type of the index element is part of the
        // declaration.
        const VertexElement elements[] = {
            {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
            {0, 12, DeclType::Float3, DeclMethod::Default, DeclUsage::BlendWeight, 0},
            {0, 24, c.indexType, DeclMethod::Default, DeclUsage::BlendIndices, 0},
            {0, 28, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 0},
        };
        auto declaration = device().CreateVertexDeclaration(elements);
        Device& d = device();
        UsePlainState();
        UseTarget();
        d.SetVertexDeclaration(declaration.get());
        for (std::uint32_t i = 0; i < shifts.size(); ++i)
            d.SetTransform(WorldMatrix(i), Translation(shifts[i], 0, 0));
        d.SetRenderState(RenderState::VertexBlend, Value(c.blend));
        d.SetRenderState(RenderState::IndexedVertexBlendEnable, c.indexed);
        auto vertex = [&](float x, float y) {
            return BlendVertex{x, y, 0.5f, {c.weights[0], c.weights[1], c.weights[2]}, c.indices, 0xFF00FF00};
        };
        // x from -0.1 to 0.1: four pixels wide.
        const BlendVertex quad[] = {vertex(-0.1f, 1), vertex(0.1f, 1), vertex(-0.1f, -1), vertex(0.1f, -1)};
        ASSERT_TRUE(d.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(BlendVertex)));
        const Image image = ReadTarget();
        for (std::uint32_t px = 0; px < 40; ++px) {
            const double centre = -1 + (px + 0.5) * 0.05;
            // In the three-matrix case the edges fall at -0.175 and 0.025, on the centres of
            // pixels 16 and 20. Rounding decides such pixels, so the margin of 0.01 leaves them
            // unjudged.
            const double left = -0.1 + c.expectedShift, right = 0.1 + c.expectedShift;
            // Pixels whose centre is clearly inside or outside.
            if (centre > left + 0.01 && centre < right - 0.01) {
                EXPECT_EQ(image.At(px, 4), 0xFF00FF00u) << "pixel " << px;
            } else if (centre < left - 0.01 || centre > right + 0.01) {
                EXPECT_EQ(image.At(px, 4), 0u) << "pixel " << px;
            }
        }
        // Switched off again so that blending does not carry over to later draws on this device.
        d.SetRenderState(RenderState::VertexBlend, 0);
        d.SetRenderState(RenderState::IndexedVertexBlendEnable, 0);
    }
}

// The first matrix gets weight 1 and the second the remaining 0. If the normal went through the
// second instead, it would face the light fully and the pixel would be white, not grey.
TEST_F(VertexPipelineTest, BlendedNormalsAreLitThroughTheirMatrices)
{
    // Two world matrices: the weight 1 rests on the first, which turns the
    // quad's normal away from the light; the second would face it.
    struct Vtx {
        float x, y, z;
        float nx, ny, nz;
        float weight;
    };
    const VertexElement elements[] = {
        {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
        {0, 12, DeclType::Float3, DeclMethod::Default, DeclUsage::Normal, 0},
        {0, 24, DeclType::Float1, DeclMethod::Default, DeclUsage::BlendWeight, 0},
    };
    auto declaration = device().CreateVertexDeclaration(elements);
    Device& d = device();
    UsePlainState();
    UseTarget();
    d.SetVertexDeclaration(declaration.get());
    d.SetRenderState(RenderState::Lighting, 1);
    d.SetRenderState(RenderState::VertexBlend, Value(VertexBlendFlags::Weights1));
    Material material;
    material.diffuse = {1, 1, 1, 1};
    d.SetMaterial(material);
    d.SetLight(0, Directional({0, 0, 1}, 0xFFFFFFFF));
    d.LightEnable(0, true);
    d.SetTransform(WorldMatrix(0), RotationY(60));
    d.SetTransform(WorldMatrix(1), Matrix4{});
    d.SetTransform(TransformState::View, Translation(0, 0, 5));
    d.SetTransform(TransformState::Projection, Orthographic());
    // Positions flat in z, so the turn moves them little; the normal is what
    // the test reads.
    auto vertex = [](float x, float y) { return Vtx{x, y, 0, 0, 0, -1, 1.0f}; };
    // Wide enough that after the 60 degree turn the quad still reaches 3 x 0.5 = 1.5 to either
    // side, past the target's edge at 1.
    const Vtx quad[] = {vertex(-3, 2), vertex(3, 2), vertex(-3, -2), vertex(3, -2)};
    ASSERT_TRUE(d.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(Vtx)));
    // cos 60 = 0.5 of the light: grey 128.
    EXPECT_TRUE(NearArgb(ReadTarget().At(20, 4), 0xFF808080, 1));
}

}  // namespace
}  // namespace vt::gfx::testing
