#pragma once
// Serves "aioptionsmanager": the game behaviour that holds the game's option
// values. It takes its defaults from its members (the game's property lines),
// reads the current values from "options.m4o" in the current savegame folder,
// and hands the camera speed to the program's settings as their default. It
// is created with the common objects of every edition; while it exists it is
// the live options manager, which the camera dialog's "&Default" asks for the
// game's camera speed. Everything here runs on the GUI thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/model/savegame/options_file.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"

namespace vt {

struct TVBehaviourContext;

inline constexpr std::string_view kOptionsManagerKey = "aioptionsmanager";
inline constexpr std::size_t kCursorColorTextureCount = 9;

class TVAIOptionsManager final : public TVAIObject {
public:
    // The context gives the edition, its savegame folder and the settings at
    // member binding.
    explicit TVAIOptionsManager(const TVBehaviourContext& context);

    void BindMembers() override;

    const TVOptionsManager& Options() const { return m_options; }
    TVOptionsManager& Options() { return m_options; }
    const TVBaseRef* CursorColorTexture(std::size_t index) const
    {
        return index < m_cursorColorTextures.size() ? m_cursorColorTextures[index].get() : nullptr;
    }
    const TVBaseRef* CursorMaterial() const { return m_cursorMaterial.get(); }

private:
    const TVBehaviourContext& m_context;
    TVOptionsManager m_options;
    std::array<std::unique_ptr<TVBaseRef>, kCursorColorTextureCount> m_cursorColorTextures;
    std::unique_ptr<TVBaseRef> m_cursorMaterial;
};

// The live options manager: the last one among the scene's objects, nullptr
// when none exists (before an edition is set up, and between the tear-down
// and the set-up of an edition switch).
const TVOptionsManager* FindLiveOptionsManager(const TVScene& scene);
// QualityLevel of the live options manager: 3 minus the animation level of
// "options.m4o"; 0 (the highest level) without the file or without a manager.
std::uint32_t QualityLevel(const TVScene& scene);

}  // namespace vt
