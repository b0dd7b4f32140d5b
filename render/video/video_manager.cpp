/*
 * Keeps a plain list of pointers to videos it does not own, each listed once and found by linear
 * search; a video must leave before it dies.
 */
#include "render/video/video_manager.h"

#include <algorithm>

namespace vt {

void TVVideoManager::Register(TVVideo& video)
{
    if (!Contains(video))
        m_videos.push_back(&video);
}

void TVVideoManager::Leave(const TVVideo& video)
{
    const auto found = std::find(m_videos.begin(), m_videos.end(), &video);
    if (found != m_videos.end())
        m_videos.erase(found);
}

bool TVVideoManager::Contains(const TVVideo& video) const
{
    return std::find(m_videos.begin(), m_videos.end(), &video) != m_videos.end();
}

}  // namespace vt
