#pragma once
// The videos that asked for an optimisation: a video whose optimisation type
// is not 0 is listed here until the type goes back to 0 or the video dies.
// The list changes no timing; it is where a decoder would look for the videos
// it may skip, and this program decodes none.

#include <cstddef>
#include <vector>

namespace vt {

class TVVideo;

class TVVideoManager {
public:
    TVVideoManager() = default;
    TVVideoManager(const TVVideoManager&) = delete;
    TVVideoManager& operator=(const TVVideoManager&) = delete;

    // Listing a video twice lists it once; leaving an unlisted one does nothing.
    void Register(TVVideo& video);
    void Leave(const TVVideo& video);

    bool Contains(const TVVideo& video) const;
    std::size_t Count() const { return m_videos.size(); }
    const std::vector<TVVideo*>& Videos() const { return m_videos; }

private:
    std::vector<TVVideo*> m_videos;
};

}  // namespace vt
