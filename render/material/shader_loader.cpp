/*
 * Finds shader texts by name in an archive folder or a disk folder, assembles them and keeps the
 * results for reuse. Init settles the place once, LoadShader goes from the loaded shaders through
 * the missing names to ReadSource and the assembler, and Select and Deselect track what is active
 * on the device. The loader owns the shaders, so the pointers it returns hold only until Clear or
 * its destruction.
 */
#include "render/material/shader_loader.h"

#include <fstream>
#include <system_error>

#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/log.h"
#include "platform/case_insensitive_path.h"
#include "platform/gfx/device.h"

namespace vt {

TVShaderLoader::TVShaderLoader(gfx::Device* device, const TM4BFileSystem& files) : m_device(device), m_files(files) {}

TVShaderLoader::~TVShaderLoader()
{
    // Takes the active shader off the device before the members that own it are destroyed.
    if (m_device && m_selection.Current())
        m_selection.Deselect(*m_device);
}

void TVShaderLoader::Init(const std::filesystem::path& systemFolder)
{
    m_inArchive = true;
    m_archiveBase = std::string(kArchiveFolder) + "/";
    m_diskBase.clear();
    // A name missing in the old place may exist in the new one. Shaders already loaded stay.
    m_missing.clear();
    // The archive folder has precedence over the disk. If neither exists, the archive stays chosen
    // and later reads simply find nothing.
    if (m_files.FindFolder(kArchiveFolder) != nullptr || systemFolder.empty())
        return;
    std::error_code error;
    const auto folder = FindPathCaseInsensitive(systemFolder / "shader");
    if (folder && std::filesystem::is_directory(*folder, error)) {
        m_inArchive = false;
        m_diskBase = *folder;
    }
}

// False means not found. An oversized text gives true with an empty source, so LoadShader does not
// also report it as missing.
bool TVShaderLoader::ReadSource(std::string_view name, std::string& source) const
{
    const std::string fileName = std::string(name) + ".asm";
    if (m_inArchive) {
        std::optional<TVStream> stream = m_files.OpenItem(m_archiveBase + fileName);
        if (!stream)
            return false;
        if (stream->Size() > kMaxSourceSize) {
            TVLog::WarningLine("Shader \"" + std::string(name) + "\": the text is too large to be a shader");
            source.clear();
            return true;
        }
        const std::span<const std::byte> bytes = stream->Bytes();
        source.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }
    const auto path = FindPathCaseInsensitive(m_diskBase / fileName);
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    std::ifstream file(*path, std::ios::binary);
    if (error || !file)
        return false;
    if (size > kMaxSourceSize) {
        TVLog::WarningLine("Shader \"" + std::string(name) + "\": the text is too large to be a shader");
        source.clear();
        return true;
    }
    source.resize(static_cast<std::size_t>(size));
    file.read(source.data(), static_cast<std::streamsize>(size));
    // Cuts the text to what was really read, in case the file yielded fewer bytes than its size
    // promised.
    source.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

gfx::AssembledShader* TVShaderLoader::LoadShader(std::string_view name)
{
    if (!m_assembler.IsAvailable() || !m_device)
        return nullptr;
    // A shader asked for again is the one loaded before: a second copy would
    // only be assembled in vain.
    if (gfx::AssembledShader* loaded = FindShader(name))
        return loaded;
    const std::string key(name);
    // A name that failed once is neither searched for nor warned about again until Init or Clear.
    if (m_missing.contains(key))
        return nullptr;
    std::string source;
    if (!ReadSource(name, source)) {
        m_missing.insert(key);
        TVLog::WarningLine("Shader \"" + key + "\" not found in " +
                           (m_inArchive ? m_archiveBase : m_diskBase.string()));
        return nullptr;
    }
    auto shader = std::make_unique<gfx::AssembledShader>(key);
    std::string error;
    if (!shader->Assemble(m_assembler, *m_device, source, &error))
        TVLog::WarningLine("Shader \"" + key + "\" does not assemble: " + error);
    // Stored even when assembling failed, so the same text is not assembled and reported at each
    // request. Callers must therefore check HasShader, as a non-null result alone does not mean a
    // usable shader.
    m_shaders.push_back(std::move(shader));
    return m_shaders.back().get();
}

gfx::AssembledShader* TVShaderLoader::FindShader(std::string_view name) const
{
    for (const auto& shader : m_shaders)
        if (shader->Name() == name)
            return shader.get();
    return nullptr;
}

void TVShaderLoader::Clear()
{
    // Must come before the shaders are destroyed, since the selection may still refer to one of
    // them.
    Deselect();
    m_shaders.clear();
    m_missing.clear();
    m_assembler.Unbind();
}

void TVShaderLoader::Select(gfx::AssembledShader* shader)
{
    // Null leaves the present selection as it is; Deselect is the way to remove it.
    if (shader && m_device)
        shader->Select(*m_device, m_selection);
}

void TVShaderLoader::Deselect()
{
    if (m_device && m_selection.Current())
        m_selection.Deselect(*m_device);
}

}  // namespace vt
