#pragma once
// TVShaderLoader: the game's pixel-shader sources (".asm" text under its
// shader folder, in the archives or on disk beside the game), assembled by
// the graphics layer's assembler into shaders kept by name, and the record of
// which of them is selected on the device.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/gfx/shader_assembler.h"

namespace vt {

namespace gfx {
class Device;
}

class TM4BFileSystem;

class TVShaderLoader {
public:
    static constexpr std::string_view kArchiveFolder = "/common/shader";
    // A shader text larger than this is not a shader.
    static constexpr std::uintmax_t kMaxSourceSize = 1u << 20;

    // Device and file system are not owned and must outlive the loader;
    // without a device nothing is assembled.
    TVShaderLoader(gfx::Device* device, const TM4BFileSystem& files);
    ~TVShaderLoader();
    TVShaderLoader(const TVShaderLoader&) = delete;
    TVShaderLoader& operator=(const TVShaderLoader&) = delete;

    // Binds the assembler (the first call acts); false: no shaders, and the
    // features that need them stay off.
    bool BindAssembler() { return m_assembler.Bind(); }
    const gfx::ShaderAssembler& Assembler() const { return m_assembler; }

    // Looks in the archives' "/common/shader"; without that folder, in the
    // installation's system folder + "shader" when that folder exists on
    // disk (its name matched ignoring case).
    void Init(const std::filesystem::path& systemFolder);
    bool InArchive() const { return m_inArchive; }
    const std::string& ArchiveBase() const { return m_archiveBase; }
    const std::filesystem::path& DiskBase() const { return m_diskBase; }

    // The shader of the name: the one loaded already, else assembled from
    // base + name + ".asm" and kept. Null while the assembler is not bound,
    // without a device, or when the file is missing (logged once). A text
    // that does not assemble is logged and kept without a shader, so it is
    // not tried again.
    gfx::AssembledShader* LoadShader(std::string_view name);
    // Exact name; null when none is held.
    gfx::AssembledShader* FindShader(std::string_view name) const;
    // Frees every shader and unbinds the assembler.
    void Clear();
    std::size_t ShaderCount() const { return m_shaders.size(); }

    gfx::ShaderSelection& Selection() { return m_selection; }
    // Sets the shader on the device and records it as selected (nothing for
    // null or a shader that failed to assemble).
    void Select(gfx::AssembledShader* shader);
    void Deselect();

private:
    bool ReadSource(std::string_view name, std::string& source) const;

    gfx::Device* m_device;
    const TM4BFileSystem& m_files;
    gfx::ShaderAssembler m_assembler;
    // Declared before the shaders: a selected shader that dies tells it.
    gfx::ShaderSelection m_selection;
    std::vector<std::unique_ptr<gfx::AssembledShader>> m_shaders;
    std::unordered_set<std::string> m_missing;
    bool m_inArchive = true;
    std::string m_archiveBase = "/common/shader/";
    std::filesystem::path m_diskBase;
};

}  // namespace vt
