/*
 * Gates shader assembly behind a bind step and tracks which assembled shader is current on the
 * device. Text goes through the bound assembler to become code, and the device then makes a pixel
 * shader from that code. A selected shader and its selection point at each other, so whichever is
 * destroyed first clears the other's pointer.
 */
#include "platform/gfx/shader_assembler.h"

#include "platform/gfx/device.h"

namespace vt::gfx {

bool ShaderAssembler::Bind()
{
    if (m_tried)
        return m_available;
    m_tried = true;
    ++m_bindCount;
    m_available = true;
    return m_available;
}

// The bind count survives, so binding again after this raises it to 2.
void ShaderAssembler::Unbind()
{
    m_tried = false;
    m_available = false;
}

std::optional<PixelShaderCode> ShaderAssembler::Assemble(std::string_view source, ShaderAssemblyError* error) const
{
    if (!m_available) {
        if (error)
            *error = {0, "the shader assembler is not bound"};
        return std::nullopt;
    }
    return AssemblePixelShader(source, error);
}

AssembledShader::~AssembledShader()
{
    if (m_selectedIn && m_selectedIn->m_current == this)
        m_selectedIn->Forget();
}

bool AssembledShader::Assemble(const ShaderAssembler& assembler, Device& device, std::string_view source,
                               std::string* error)
{
    // The device forgets a shader that goes, so a selected one simply ends
    // up unset; the selection forgets it too.
    if (m_selectedIn && m_selectedIn->m_current == this)
        m_selectedIn->Forget();
    // Both go before the attempt, so a failure cannot leave the previous shader selectable.
    m_shader.reset();
    m_code.reset();
    ShaderAssemblyError failure;
    auto code = assembler.Assemble(source, &failure);
    if (!code) {
        if (error)
            *error = failure.Text();
        return false;
    }
    std::string log;
    m_shader = device.CreatePixelShader(*code, &log);
    if (!m_shader) {
        if (error)
            *error = "the assembled shader does not compile: " + log;
        return false;
    }
    // Kept only once the device has accepted the shader, so code and shader are present together
    // or not at all.
    m_code = std::move(code);
    return true;
}

void AssembledShader::Select(Device& device, ShaderSelection& selection)
{
    if (!m_shader)
        return;
    device.SetPixelShader(m_shader.get());
    // The displaced shader must drop its link: the selection's destructor clears only the current
    // one, so an older link would dangle.
    if (selection.m_current && selection.m_current != this)
        selection.m_current->m_selectedIn = nullptr;
    selection.m_current = this;
    m_selectedIn = &selection;
}

ShaderSelection::~ShaderSelection() { Forget(); }

void ShaderSelection::Deselect(Device& device)
{
    device.SetPixelShader(nullptr);
    Forget();
}

void ShaderSelection::Forget()
{
    if (m_current)
        m_current->m_selectedIn = nullptr;
    m_current = nullptr;
}

}  // namespace vt::gfx
