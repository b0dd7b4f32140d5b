/*
 * Turns a panel's position, turn and size into one world matrix, and uses that matrix to place the
 * corners, measure the roll on the screen, test against the camera's planes and draw. Placement
 * changes go through RebuildWorld, so the matrix is the single state these steps share. The source
 * is held as a bare pointer, kept valid by a destroy subscription that is made on attaching and
 * dropped on leaving. Drawing takes one of two paths, a material's passes or a single blended
 * texture, and both end in the same quad. The context supplies the services and the vertex layout,
 * and has to exist before a panel is made.
 */
#include "render/video/video_surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/camera/camera.h"
#include "core/camera/camera_controller.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/stream_vectors.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "platform/gfx/device.h"
#include "render/frame/fixed_view.h"
#include "render/frame/render_state_cache.h"
#include "render/material/internal_effect.h"
#include "render/material/multipass_material.h"
#include "render/texture/picture_texture.h"
#include "render/texture/texture.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/widget/widget_image.h"

namespace vt {

namespace {

// The member offsets 0, 12 and 16 are repeated by hand in the declaration the context creates, and
// the size is the stride given to DrawPrimitiveUP. A change here has to be made there as well.
struct PanelVertex {
    float x, y, z;
    std::uint32_t diffuse;  // A8R8G8B8
    float u, v;
};
static_assert(sizeof(PanelVertex) == 24, "the vertex declaration describes a packed vertex");

// The panel's corners in its own frame, in the order Corners gives them, and
// the picture's coordinates there (v runs down the picture).
constexpr std::array<std::array<float, 4>, 4> kCorners = {{
    {-0.5f, -0.5f, 0, 1},
    {-0.5f, 0.5f, 0, 0},
    {0.5f, 0.5f, 1, 0},
    {0.5f, -0.5f, 1, 1},
}};

// Radians in one degree: multiplying turns degrees into radians (90 gives about 1.571), dividing
// turns radians back into degrees.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

}  // namespace

// --- the context --------------------------------------------------------------------------

TVVideoSurfaceContext::TVVideoSurfaceContext() = default;

TVVideoSurfaceContext::TVVideoSurfaceContext(Deps deps) : m_deps(std::move(deps))
{
    // Without a device the declaration stays null, which DrawVisible tests before it draws.
    if (m_deps.device == nullptr)
        return;
    const gfx::VertexElement elements[] = {
        {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0},
        {0, 12, gfx::DeclType::Color, gfx::DeclMethod::Default, gfx::DeclUsage::Color, 0},
        {0, 16, gfx::DeclType::Float2, gfx::DeclMethod::Default, gfx::DeclUsage::TexCoord, 0},
    };
    m_declaration = m_deps.device->CreateVertexDeclaration(elements);
}

// Defined here because the header only forward-declares the vertex declaration, and the unique_ptr
// needs the complete type to delete it.
TVVideoSurfaceContext::~TVVideoSurfaceContext() = default;

// --- the record ---------------------------------------------------------------------------

// The record's fields in the order the engine describes the panel: its name,
// what it shows, where it stands, how it is turned, its size and the layer it
// is drawn in. The testkit's panel writer writes the same layout.
TVVideoSurfaceRecord ReadVideoSurfaceRecord(TVStream& stream)
{
    // The reads run strictly in stream order, so moving one shifts every field after it. After the
    // two strings come 41 bytes: 24 for the two vectors, 8 for the size, 8 for the two layer
    // numbers and 1 for the visible byte.
    TVVideoSurfaceRecord record;
    stream.Skip(4);
    record.name = ReadCryptedString(stream);
    record.sourcePath = ReadCryptedString(stream);
    record.position = ReadVector3(stream);
    record.orientation = ReadVector3(stream);
    record.width = stream.ReadF32();
    record.height = stream.ReadF32();
    record.renderLayer = stream.ReadS32();
    record.layerGroup = stream.ReadS32();
    record.visible = stream.ReadU8() != 0;
    return record;
}

// --- the panel --------------------------------------------------------------------------

TVVideoSurface::TVVideoSurface(TVEventRegistry& events, const TVVideoSurfaceContext& context, const TVScene* scene)
    : TVDrawable(events, context.Services().host),
      m_context(&context),
      m_scene(scene),
      m_sourceBlend(gfx::Value(gfx::Blend::SrcAlpha)),
      m_destinationBlend(gfx::Value(gfx::Blend::InvSrcAlpha)),
      m_enterView(&events),
      m_inView(&events)
{
    // The panel enters two lists of the registry, and the destructor has to take it out of both,
    // since the registry is given a bare pointer.
    if (TVVisibilityRegistry* visibility = context.Services().visibility) {
        visibility->AddTrigger(this);
        visibility->AddVideoSurface(this);
    }
    RebuildWorld();
}

// The alive flag is cleared first. An UpdateVisibility still running further up the stack holds
// its own share of the flag, and learns from it that a handler destroyed the panel.
TVVideoSurface::~TVVideoSurface()
{
    *m_alive = false;
    if (TVVisibilityRegistry* visibility = m_context->Services().visibility) {
        visibility->RemoveTrigger(this);
        visibility->RemoveVideoSurface(this);
    }
    // Ends the destroy subscription, so that a source that outlives the panel does not call into
    // it.
    LeaveSource();
}

void TVVideoSurface::LoadFromStream(TVStream& stream)
{
    Apply(ReadVideoSurfaceRecord(stream));
}

// Can be applied again to a live panel: an empty path, or a panel without a scene, keeps the
// source it already has.
void TVVideoSurface::Apply(const TVVideoSurfaceRecord& record)
{
    SetName(record.name);
    // The fields are written directly rather than through the setters, so that the matrix is built
    // once for all of them.
    m_position = record.position;
    m_orientation = record.orientation;
    m_width = record.width;
    m_height = record.height;
    RebuildWorld();
    SetVisible(record.visible);
    SetLayerGroup(record.layerGroup);
    // The record's layer is remembered even while the panel is enabled and sits in the depth-only
    // layer; SetEnabled(false) returns to it.
    m_ownLayer = record.renderLayer;
    SetRenderLayer(m_enabled ? kDepthOnlyLayer : m_ownLayer);
    if (m_scene != nullptr && !record.sourcePath.empty()) {
        // A path that resolves to nil needs no test here, as SetSource ignores nil.
        SetSource(m_scene->ResolvePath(record.sourcePath));
        // Showing the record's source does not override its visible byte.
        SetVisible(record.visible);
    }
}

// --- the source ---------------------------------------------------------------------------

void TVVideoSurface::SetSource(TVBase* source)
{
    if (source == nullptr ||
        (dynamic_cast<TVVideo*>(source) == nullptr && dynamic_cast<TVAnimatedTexture*>(source) == nullptr &&
         dynamic_cast<TVPictureTexture*>(source) == nullptr))
        return;
    // The quality setting switches the panel off.
    if (QualityOff() == 2) {
        // This returns before LeaveSource, so the earlier source stays attached behind the hidden
        // panel.
        SetVisible(false);
        return;
    }
    // Comes before the comparison with the current source, so that setting the same source again
    // brings back a hidden panel.
    SetVisible(true);
    if (source == m_source)
        return;
    // Must run while m_source still names the old source, or its subscription could no longer be
    // removed.
    LeaveSource();
    m_source = source;
    m_source->SubscribeDestroy<&TVVideoSurface::OnSourceDestroyed>(this);
    // An animated texture takes over the panel's present opacity on attaching; SetAlpha passes on
    // later changes. Its material may be null.
    if (auto* animated = SourceAnimatedTexture(); animated != nullptr && animated->Material() != nullptr)
        animated->Material()->SetOpacity(m_opacity);
}

void TVVideoSurface::LeaveSource()
{
    if (m_source != nullptr)
        m_source->UnsubscribeDestroy<&TVVideoSurface::OnSourceDestroyed>(this);
    m_source = nullptr;
}

// Only forgets the pointer: the source is dying, and DrawVisible draws nothing while m_source is
// null.
void TVVideoSurface::OnSourceDestroyed() { m_source = nullptr; }

// A dynamic_cast of a null pointer gives null, so the three source questions also hold for a panel
// without a source.
TVVideo* TVVideoSurface::SourceVideo() const { return dynamic_cast<TVVideo*>(m_source); }

TVAnimatedTexture* TVVideoSurface::SourceAnimatedTexture() const { return dynamic_cast<TVAnimatedTexture*>(m_source); }

TVPictureTexture* TVVideoSurface::SourcePicture() const { return dynamic_cast<TVPictureTexture*>(m_source); }

// --- placement ----------------------------------------------------------------------------

void TVVideoSurface::SetPosition(float x, float y, float z)
{
    m_position = {x, y, z};
    RebuildWorld();
}

void TVVideoSurface::SetOrientation(float x, float y, float z)
{
    m_orientation = {x, y, z};
    RebuildWorld();
}

void TVVideoSurface::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
    RebuildWorld();
}

// The y scale is 1 because the unit quad has no extent along y. Example: width 4, height 2, no
// turn, position (10, 0, 5): the corner (-0.5, 0, -0.5) is sized to (-2, 0, -1) and placed at (8,
// 0, 4).
void TVVideoSurface::RebuildWorld()
{
    // Row vectors: the unit quad is sized, turned, then placed.
    m_world = MatScaling({m_width, 1, m_height, 1}) *
              MatRotationXYZ(m_orientation.x * kDegrees, m_orientation.y * kDegrees, m_orientation.z * kDegrees) *
              MatTranslation(m_position);
    SetDirty(true);
}

std::array<Vector3, 4> TVVideoSurface::Corners() const
{
    std::array<Vector3, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = Vec3TransformPoint({kCorners[i][0], 0, kCorners[i][1]}, m_world);
    return corners;
}

// Projects the panel's centre and the middle of its top edge, and measures the direction from one
// to the other. The result is not wrapped to one turn and runs from 180 to 540: up pointing right
// on the screen gives 360, up pointing down gives 360 + 90 = 450.
float TVVideoSurface::GetScreenAngle() const
{
    TVCameraController* cameras = Host().cameras;
    if (cameras == nullptr)
        return 0;
    const TVCamera& camera = cameras->GetViewCamera();
    const Vector3 centre = Vec3TransformPoint({0, 0, 0}, m_world);
    const Vector3 top = Vec3TransformPoint({0, 0, 0.5f}, m_world);
    const Vector3 a = camera.ProjectPoint(Vec3ToVec4(centre));
    const Vector3 b = camera.ProjectPoint(Vec3ToVec4(top));
    // Clip space squeezes the wider side of the screen: the near plane's
    // extents give the screen's own proportions back.
    const float dx = (b.x - a.x) * camera.GetNearWidth();
    const float dy = (b.y - a.y) * camera.GetNearHeight();
    return 360.0f - std::atan2(dy, dx) / kDegrees;
}

// --- settings -----------------------------------------------------------------------------

void TVVideoSurface::SetEnabled(bool enabled)
{
    // m_ownLayer is left alone here, so disabling finds the layer again. A panel no record was
    // applied to has kNoLayer there and goes to no layer when disabled.
    m_enabled = enabled;
    SetRenderLayer(enabled ? kDepthOnlyLayer : m_ownLayer);
}

void TVVideoSurface::SetAlpha(float value)
{
    // NaN is caught first because clamp would let it through, and DrawQuad's conversion of the
    // opacity to an integer is undefined for it.
    m_opacity = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (auto* animated = SourceAnimatedTexture(); animated != nullptr && animated->Material() != nullptr)
        animated->Material()->SetOpacity(m_opacity);
}

void TVVideoSurface::SetBlendMode(std::uint32_t source, std::uint32_t destination)
{
    m_sourceBlend = source;
    m_destinationBlend = destination;
}

// --- view events --------------------------------------------------------------------------

bool TVVideoSurface::InsideFrustum() const
{
    // Without a camera controller nothing can be ruled out, so the panel counts as inside.
    TVCameraController* cameras = Host().cameras;
    if (cameras == nullptr)
        return true;
    const TVCamera& camera = cameras->GetViewCamera();
    const std::array<Vector3, 4> corners = Corners();
    for (std::size_t plane = 0; plane < 6; ++plane) {
        const Plane& p = camera.GetFrustumPlane(plane);
        // A positive distance is outside the plane, and zero still counts as inside. The panel is
        // ruled out only when one plane has all four corners outside. A panel wider than the view,
        // with corners beyond different planes, is kept, and so may be one that just misses the
        // frustum near an edge.
        if (std::all_of(corners.begin(), corners.end(), [&p](const Vector3& c) { return PlaneDistance(p, c) > 0; }))
            return false;
    }
    return true;
}

void TVVideoSurface::UpdateVisibility()
{
    const bool inView = IsVisible() && Shown() && GetRenderLayer() != kNoLayer && InsideFrustum();
    const bool entered = inView && !m_isInView;
    // Stored before the events fire, so that a handler asking InView gets the new answer. Leaving
    // the view fires nothing, but lets the next entry fire the enter event again.
    m_isInView = inView;
    if (!inView)
        return;
    // This copy keeps the flag readable after the panel itself is gone.
    const std::shared_ptr<const bool> alive = m_alive;
    if (entered) {
        m_enterView.Fire(this);
        // The enter handler may have destroyed the panel, so the flag is read before any member. A
        // nested update may also have found the panel out of view, and then the in-view event is
        // dropped.
        if (!*alive || !m_isInView)
            return;
    }
    m_inView.Fire(this);
}

// --- drawing ------------------------------------------------------------------------------

void TVVideoSurface::DrawVisible()
{
    const TVVideoSurfaceContext::Deps& deps = m_context->Services();
    // The drawing functions below use the source, the services and the declaration without testing
    // them again. An empty panelsShown counts as on.
    if (!Shown() || m_source == nullptr || deps.device == nullptr || deps.cache == nullptr ||
        deps.transforms == nullptr || m_context->Declaration() == nullptr ||
        (deps.panelsShown && !deps.panelsShown()))
        return;
    const TVFixedToScreenView fixedView(*this);
    if (TVAnimatedTexture* animated = SourceAnimatedTexture(); animated != nullptr && animated->Material() != nullptr) {
        DrawAnimated(*animated);
    } else {
        // Reached by videos and picture textures, and by an animated texture that has no material.
        // A source that is no widget image, or has no texture at the moment, draws nothing and
        // leaves the drawn flag unset.
        const auto* image = dynamic_cast<const TVWidgetImage*>(m_source);
        const TVTexture* texture = image != nullptr ? image->WidgetTexture() : nullptr;
        if (texture == nullptr)
            return;
        DrawPicture(*texture);
    }
    m_drawnThisFrame = true;
    // The stages were set here, behind the materials' backs.
    if (deps.materials != nullptr) {
        deps.materials->SetLastEffect(nullptr);
        deps.materials->ForgetMaterialClass();
    }
}

// The texture modulated by the vertex colour, which carries the opacity,
// blended by the panel's factors; the layer keeps its depth states.
void TVVideoSurface::DrawPicture(const TVTexture& texture)
{
    using namespace gfx;
    TVRenderStateCache& cache = *m_context->Services().cache;
    cache.ResetStages();
    cache.SetColorOp2(TextureArg::Texture, TextureArg::Diffuse, Value(TextureOp::Modulate));
    // The picture's own alpha is multiplied by the panel's opacity: a texel of 0.5 on a panel of
    // 0.5 gives about 0.25, which the default factors blend as a quarter picture and three
    // quarters background.
    cache.SetAlphaOp2(TextureArg::Texture, TextureArg::Diffuse, Value(TextureOp::Modulate));
    cache.SetFilters(Value(TextureFilter::Linear), Value(TextureFilter::Linear), Value(TextureFilter::None));
    cache.SetAddress(Value(TextureAddress::Clamp), Value(TextureAddress::Clamp), Value(TextureAddress::Clamp));
    cache.SetTexCoordIndex(0);
    cache.SetTextureTransformFlags(TextureTransformFlags::Disable);
    cache.NextStage();
    cache.SetBlend(m_sourceBlend, m_destinationBlend, Value(BlendOp::Add));
    cache.SetAlphaBlendAndTest(true, false, true);
    // Without culling the panel shows from both sides, and the winding of the quad's triangles
    // does not matter.
    cache.SetCullMode(Value(Cull::None), true);
    cache.SetLighting(0, true);
    cache.Apply();
    texture.Bind(0);
    DrawQuad();
}

// The material's passes over the quad; the vertex colour lights it, lighting
// being off.
void TVVideoSurface::DrawAnimated(TVAnimatedTexture& texture)
{
    using namespace gfx;
    TVRenderStateCache& cache = *m_context->Services().cache;
    // Dereferenced without a test: DrawVisible calls this only after it has found a material.
    TVMultiPassMaterial& material = *texture.Material();
    for (std::uint32_t pass = 0; pass < material.PassCount(); ++pass) {
        // A false result marks the last pass, not a failed one: the quad is still drawn for it,
        // and only then does the loop end.
        const bool more = material.BeginPass(pass);
        // Set after BeginPass, and again in each pass, so that the panel's blending, culling and
        // lighting follow whatever the pass set up.
        cache.SetAlphaBlendAndTest(true, false, true);
        cache.SetCullMode(Value(Cull::None), true);
        cache.SetLighting(0, true);
        cache.Apply();
        DrawQuad();
        if (!more)
            break;
    }
}

void TVVideoSurface::DrawQuad()
{
    const TVVideoSurfaceContext::Deps& deps = m_context->Services();
    deps.transforms->SetWorld(m_world);
    // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128 and a diffuse of 0x80FFFFFF.
    // SetAlpha holds the opacity within 0..1, so the value never exceeds 255 and fits the top
    // byte.
    const auto alpha = static_cast<std::uint32_t>(m_opacity * 255.0f + 0.5f);
    const std::uint32_t diffuse = alpha << 24 | 0x00FFFFFFu;
    std::array<PanelVertex, 4> corners{};
    // The vertices stay in the unit quad's own frame; size, turn and place come from the world
    // matrix set above. Using Corners here would apply the matrix twice.
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = {kCorners[i][0], 0, kCorners[i][1], diffuse, kCorners[i][2], kCorners[i][3]};
    // Two triangles that share the diagonal from bottom left to top right.
    const std::array<PanelVertex, 6> triangles = {corners[0], corners[1], corners[2],
                                                  corners[0], corners[2], corners[3]};
    deps.device->SetVertexDeclaration(m_context->Declaration());
    // The 2 counts triangles, not vertices, so six vertices are read from the local array.
    deps.device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 2, triangles.data(), sizeof(PanelVertex));
}

void OfferVideoSurfaceClass(TVClassCatalog& catalog, const TVVideoSurfaceContext& context)
{
    // The maker captures the context by reference and hands each new panel the scene of the
    // registry that creates it. The panel starts without a source, which arrives with its record
    // or through SetSource.
    catalog.AddTypeId(static_cast<std::int32_t>(TVVideoSurface::kTypeId),
                      {"TVVideoSurface", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVVideoSurface>(c.registry.Events(), context, &c.registry.Scene());
                       }});
}

}  // namespace vt
