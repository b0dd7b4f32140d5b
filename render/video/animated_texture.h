#pragma once
// TVAnimatedTexture (object type 3): a set of videos played together, shown
// through a multi-pass material that blends the pictures of its first two
// videos by the texture factor's alpha. Operations go to each of its videos
// in order; questions are answered by its first video.
//
// Its events follow its videos: the stop event fires once each of its videos
// has stopped since the texture's last stop (each video counted once, the
// sender the texture), the pause event once each has toggled its pause, the
// frame-change event and the frame handlers with its first video's frames.
// A texture without videos that is asked to play stops at the next tick, as
// a video without frames does. The texture advances its own videos, once
// each a tick, and its stop reaches handlers from that advance only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/object/base.h"
#include "core/object/event.h"
#include "core/object/resource.h"
#include "render/video/video.h"
#include "render/widget/widget_image.h"

namespace vt {

class TVClassCatalog;
class TVClassRegistry;
class TVMaterialContext;
class TVMultiPassMaterial;
class TVTextureRecord;

// What the animated textures are made with; neither is owned, both outlive
// the textures. Without materials a texture has no material (a panel then
// shows its first video's picture), without textures no picture is linked.
struct TVAnimatedTextureContext {
    TVMaterialContext* materials = nullptr;
    const TVTextureContext* textures = nullptr;
};

class TVAnimatedTexture final : public TVVideoEvents, public TVWidgetImage, public TVTickedVideo {
public:
    static constexpr std::uint32_t kTypeId = 3;

    // The registry reads the videos of the record; without one a record with
    // videos cannot be read.
    TVAnimatedTexture(TVEventRegistry& events, const TVAnimatedTextureContext& context, TVClassRegistry* registry);
    ~TVAnimatedTexture() override;

    // See ReadAnimatedTexture in the source: the name, the texture factor,
    // then the videos as (type id, record) entries. An entry of another class
    // is logged and left out; a record cut short throws TVStreamError.
    void LoadFromStream(TVStream& stream) override;

    // --- the videos, children of the texture, in record order ---
    std::size_t VideoCount() const { return m_videos.size(); }
    // nullptr outside 0 .. VideoCount() - 1.
    TVVideo* Video(std::size_t index) const { return index < m_videos.size() ? m_videos[index].video : nullptr; }
    TVVideo* FirstVideo() const { return Video(0); }
    // Takes the video as the texture's last child and one of its videos.
    TVVideo* AddVideo(std::unique_ptr<TVVideo> video);

    // --- the multi-pass material ---
    // Null without a material context.
    TVMultiPassMaterial* Material() const { return m_material.get(); }
    // A8R8G8B8; its alpha is the first video's weight.
    std::uint32_t TextureFactor() const { return m_textureFactor; }
    void SetTextureFactor(std::uint32_t colour);
    // The first video's picture, for the widgets, which draw one texture.
    TVTexture* WidgetTexture() const override;

    // --- operations that are more than one for each video ---
    // Each video plays from its range start, then the start event fires.
    void Play();
    // Each video plays its whole length from frame 1.
    void PlayFull();
    // Each video goes on from where it is (TVVideo::Resume).
    void Resume();
    // Each video stops; fires no stop.
    void Stop();
    // Each video toggles its pause; the texture's pause event follows them.
    void Pause();
    // Each video once, then the texture's stop when it is due.
    void Advance(double seconds) override;

    // --- events (TVVideoEvents) ---
    template <auto Method, typename T>
    void AddStopHandler(T* object, std::uint32_t tag = 0)
    {
        m_stopped.Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void RemoveStopHandler(T* object)
    {
        m_stopped.Remove<Method>(object);
    }
    template <auto Method, typename T>
    void AddPauseHandler(T* object, std::uint32_t tag = 0)
    {
        m_pauseChanged.Add<Method>(object, tag);
    }

private:
    struct Entry {
        TVVideo* video = nullptr;
        std::uint32_t id = 0;
        bool stopped = false;  // since the texture's last stop
        bool toggled = false;  // since the texture's last pause event
    };

    void JoinVideo(TVVideo& video);
    Entry* EntryOf(const TVBase* video);
    void LinkPictures();
    void OnVideoStopped(TVBase* video);
    void OnVideoPaused(TVBase* video, bool paused);
    void OnVideoFrame(TVBase* video, std::int32_t frame);
    void OnVideoDestroyed(std::uint32_t id);

    const TVAnimatedTextureContext* m_context;
    TVClassRegistry* m_registry;
    std::vector<Entry> m_videos;
    std::uint32_t m_nextId = 1;
    std::uint32_t m_textureFactor = 0xFFFFFFFF;
    std::unique_ptr<TVMultiPassMaterial> m_material;
    std::array<TVResourceRef<TVTextureRecord>, 2> m_pictures;
    // Asked to play without videos: the stop is due at the next tick.
    bool m_stopDue = false;
    bool m_advancing = false;

    // Cleared when the texture dies, for the calls that fire its events.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Offers the animated texture (type 3) to the class registry. The context
// outlives every registry filled from the catalog.
void OfferAnimatedTextureClass(TVClassCatalog& catalog, const TVAnimatedTextureContext& context);

}  // namespace vt
