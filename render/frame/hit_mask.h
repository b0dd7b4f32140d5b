#pragma once
// The hit mask: a screen-sized colour target in which the render layers'
// hit-mask layer (layer 6) composites the panorama when overlay cubes are
// shown. The default cube is drawn into the target, each overlay cube is
// blended over it there, and at the end of the layer the target is laid over
// the frame as one textured quad. Without shown overlay cubes the default
// cube goes straight to the frame. The target follows the screen size.
//
// Two materials serve it: TVTextureStageMaterial, one texture times the
// diffuse colour (the overlay quad), and TVMaskMaterial, a two-colour
// material whose first form makes a grey dot-product picture of its texture
// and whose second form blends the texture by its alpha (the overlay cubes'
// tiles).
//
// Laying the target over the frame gives, where the default cube wrote an
// alpha of one, exactly the picture of drawing the default cube and then the
// overlay cubes' tiles (which write colour only) straight into the frame, at
// the price of a second render target and a full-screen quad every frame.
// So when the default cube tells the mask it is opaque and every shown
// overlay cube can tell what it covers (TVMaskUser), the layer is drawn
// straight to the frame: nothing covered on the screen, the overlay cubes are
// not drawn at all, as without them; something covered, they are drawn
// straight over the default cube.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/math_matrix.h"
#include "platform/gfx/types.h"
#include "render/frame/render_layers.h"
#include "render/material/internal_effect.h"
#include "render/texture/render_target.h"

namespace vt {

namespace gfx {
class Device;
class VertexDeclaration;
}  // namespace gfx

class TVDrawable;

// --- TVTextureStageMaterial ------------------------------------------------------------

class TVTextureStageMaterial final : public TVColoredMaterial {
public:
    explicit TVTextureStageMaterial(TVMaterialContext& context);
    TVTextureStageMaterial(const TVTextureStageMaterial& source);
    std::unique_ptr<TVInternalEffect> Clone() const override;

    // Stage 0: colour and alpha = texture x diffuse, the material's address
    // modes in U and V, clamp in W; then the material colour and the blend.
    bool BeginPass(std::uint32_t pass) override;

    // Index 0 only; other indexes are ignored. A reference is taken on the
    // new texture and dropped on the old one.
    void SetTexture(std::uint32_t stage, TVTextureRecord* texture) override;
    // Creates the record when there is none and makes it show `source`.
    void SetTextureImage(std::uint32_t stage, TVTexture* source) override;
    TVTextureRecord* GetTexture(std::uint32_t stage) const override;

    void SetAddress(std::uint32_t u, std::uint32_t v);
    std::uint32_t AddressU() const { return m_addressU; }
    std::uint32_t AddressV() const { return m_addressV; }
    void SetBlend(std::uint32_t source, std::uint32_t destination, std::uint32_t op);

private:
    void RegisterParameters() override;

    TVTextureRecordRef m_texture;
    std::uint32_t m_addressU = gfx::Value(gfx::TextureAddress::Clamp);
    std::uint32_t m_addressV = gfx::Value(gfx::TextureAddress::Clamp);
};

// --- TVMaskMaterial --------------------------------------------------------------------

class TVMaskMaterial final : public TVInternalEffect {
public:
    // The first form: the texture's grey level against the texture factor
    // 0xFFA5CA8E, written without blending. The second: diffuse x texture,
    // blended by its alpha.
    enum class Form : std::uint8_t { DotProduct = 0, AlphaBlend = 1 };
    static constexpr std::uint32_t kDotProductFactor = 0xFFA5CA8E;

    explicit TVMaskMaterial(TVMaterialContext& context, Form form = Form::AlphaBlend);
    TVMaskMaterial(const TVMaskMaterial& source);
    std::unique_ptr<TVInternalEffect> Clone() const override;

    bool BeginPass(std::uint32_t pass) override;

    // Whoever owns the material picks the form.
    void SetForm(Form form) { m_form = form; }
    Form CurrentForm() const { return m_form; }

    void SetTexture(std::uint32_t stage, TVTextureRecord* texture) override;
    void SetTextureImage(std::uint32_t stage, TVTexture* source) override;
    TVTextureRecord* GetTexture(std::uint32_t stage) const override;

    // The first colour is made from 0xFF7F7F7F, the second from 0xFFFFFFFF.
    const TVMaterialColor& FirstColor() const { return m_colors[0]; }
    const TVMaterialColor& SecondColor() const { return m_colors[1]; }

private:
    void RegisterParameters() override;
    void BindTexture(std::uint32_t stage) const;

    std::array<TVMaterialColor, 2> m_colors;
    TVTextureRecordRef m_texture;
    Form m_form;
};

// --- TVHitMask -------------------------------------------------------------------------

// The engine's global drawing object, as far as the mask needs it: while it
// forwards, the drawables drawn into the mask are handed to it as well.
class TVMaskForwarder {
public:
    virtual ~TVMaskForwarder() = default;
    virtual bool IsForwarding() const = 0;
    virtual void Forward(TVDrawable& drawable) = 0;
};

// The part of the screen something covers, in normalised device coordinates
// (x right, y up, both -1 to 1); `empty` when it covers nothing.
struct TVMaskArea {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    bool empty = true;

    void Include(float x, float y);
    void Include(const TVMaskArea& other);
};

// A cube as the hit mask asks it, in the frame it is drawn in.
class TVMaskUser {
public:
    virtual ~TVMaskUser() = default;
    // What its drawing in this frame will cover, with the matrices now set;
    // false when it cannot tell.
    virtual bool CoveredArea(TVMaskArea& area) const = 0;
    // Whether everything it draws replaces what lies under it and writes an
    // alpha of one.
    virtual bool IsOpaque() const = 0;
};

// What the mask draws with. Nothing is owned; everything must outlive the mask.
struct TVHitMaskDeps {
    gfx::Device* device = nullptr;
    TVRenderStateCache* cache = nullptr;
    TVTransformState* transforms = nullptr;
    TVRenderTargetContext* targets = nullptr;
    TVMaterialContext* materials = nullptr;
};

class TVHitMask final : public TVHitMaskLayer {
public:
    explicit TVHitMask(TVHitMaskDeps services);
    ~TVHitMask() override;
    TVHitMask(const TVHitMask&) = delete;
    TVHitMask& operator=(const TVHitMask&) = delete;

    // Device start-up: the target (screen-sized, A8R8G8B8, following the
    // screen), the quad and the material with its blend. Without a device,
    // targets or materials the mask stays unusable and everything given to
    // it is drawn straight to the frame.
    void Init();
    bool IsUsable() const { return m_target && m_material && m_declaration; }

    // The shown overlay cubes. A user registered without an object to ask
    // makes the mask composite the whole screen.
    void RegisterUser(const TVMaskUser* user = nullptr);
    void UnregisterUser(const TVMaskUser* user = nullptr);
    std::int32_t UserCount() const { return m_users; }

    void SetForwarder(TVMaskForwarder* forwarder) { m_forwarder = forwarder; }

    // --- the frame (TVHitMaskLayer) ---
    // remaining := users; active, drawn and overlaid := 0.
    void BeginFrame() override;
    // Drawables reporting layer 6 (overlay cubes): "draw masked", blended
    // into the target over what the default cube left there.
    void DrawLayer6(TVDrawable& drawable) override;
    // Drawables reporting layer 7 (the default cube): "begin mask".
    void DrawLayer7(TVDrawable& drawable) override;
    // Any other answer: "draw into mask".
    void DrawPlain(TVDrawable& drawable) override;
    // "Draw overlay": the target laid over the frame, once a frame.
    void EndLayer() override;

    void BeginMask(TVDrawable& drawable);
    void DrawMasked(TVDrawable& drawable);
    void DrawIntoMask(TVDrawable& drawable);
    void DrawOverlay();

    std::int32_t Remaining() const { return m_remaining; }
    bool IsActive() const { return m_active; }
    bool IsDrawn() const { return m_drawn; }
    bool IsOverlaid() const { return m_overlaid; }
    // Whether this frame's layer goes straight to the frame although overlay
    // cubes are shown (see above).
    bool IsDirect() const { return m_direct; }
    TVRenderTarget* Target() const { return m_target.Get(); }
    TVTextureStageMaterial* Material() const { return m_material.get(); }

private:
    struct QuadVertex {
        float x, y, z;
        std::uint32_t colour;
        float u, v;
    };

    // Draws into the target; false, drawing nothing, when it cannot be begun.
    bool DrawIntoTarget(TVDrawable& drawable, bool clear);
    // What the users cover; false when one of them cannot tell.
    bool UsersArea(TVMaskArea& area) const;

    TVHitMaskDeps m_services;
    std::int32_t m_users = 0;
    std::int32_t m_remaining = 0;
    bool m_active = false;
    bool m_drawn = false;
    bool m_overlaid = false;
    bool m_direct = false;
    std::vector<const TVMaskUser*> m_userList;
    TVTextureRef<TVRenderTarget> m_target;
    std::array<QuadVertex, 4> m_quad{};
    std::unique_ptr<gfx::VertexDeclaration> m_declaration;
    std::unique_ptr<TVTextureStageMaterial> m_material;
    TVMaskForwarder* m_forwarder = nullptr;
};

}  // namespace vt
