#pragma once
// A quad a few pixels wide, for the device benchmarks that draw it thousands
// of times a frame: the work is the draw call, not the pixels. Also in
// managed buffers with its vertex declaration, bound to a device.

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/gfx/device.h"

namespace vt::bench {

struct SmallQuadVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

inline constexpr SmallQuadVertex kSmallQuad[4] = {{-0.02f, 0.02f, 0.5f, 0xFFFFFFFF, 0, 0},
                                                  {0.02f, 0.02f, 0.5f, 0xFFFFFFFF, 1, 0},
                                                  {-0.02f, -0.02f, 0.5f, 0xFFFFFFFF, 0, 1},
                                                  {0.02f, -0.02f, 0.5f, 0xFFFFFFFF, 1, 1}};
inline constexpr std::uint16_t kSmallQuadIndices[6] = {0, 1, 2, 2, 1, 3};

struct SmallQuadBuffers {
    std::unique_ptr<gfx::VertexBuffer> vertices;
    std::unique_ptr<gfx::IndexBuffer> indices;
    std::unique_ptr<gfx::VertexDeclaration> declaration;

    explicit SmallQuadBuffers(gfx::Device& device)
    {
        using namespace gfx;
        vertices = device.CreateVertexBuffer(sizeof kSmallQuad, Usage::WriteOnly, Pool::Managed);
        indices = device.CreateIndexBuffer(sizeof kSmallQuadIndices, Usage::WriteOnly, Format::Index16, Pool::Managed);
        void* p = nullptr;
        vertices->Lock(0, 0, &p, 0);
        std::memcpy(p, kSmallQuad, sizeof kSmallQuad);
        vertices->Unlock();
        indices->Lock(0, 0, &p, 0);
        std::memcpy(p, kSmallQuadIndices, sizeof kSmallQuadIndices);
        indices->Unlock();
        const VertexElement elements[] = {
            {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
            {0, 12, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 0},
            {0, 16, DeclType::Float2, DeclMethod::Default, DeclUsage::TexCoord, 0},
        };
        declaration = device.CreateVertexDeclaration(elements);
    }

    void Bind(gfx::Device& device) const
    {
        device.SetVertexDeclaration(declaration.get());
        device.SetStreamSource(0, vertices.get(), 0, sizeof(SmallQuadVertex));
        device.SetIndices(indices.get());
    }
};

}  // namespace vt::bench
