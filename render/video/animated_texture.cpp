/*
 * Drives a set of child videos as one and mirrors their events as its own. Loaded and added videos
 * both pass through JoinVideo, which lists them, hooks their events and links the first two
 * pictures to the blending material. Operations walk the list in order, while the handlers record
 * per-video flags that decide when a shared stop or pause event is due. Handlers may delete the
 * texture in mid-call, so the methods that go on after firing hold a copy of its alive flag.
 */
#include "render/video/animated_texture.h"

#include <algorithm>
#include <utility>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "render/material/multipass_material.h"
#include "render/texture/texture_record.h"

namespace vt {

TVAnimatedTexture::TVAnimatedTexture(TVEventRegistry& events, const TVAnimatedTextureContext& context,
                                     TVClassRegistry* registry)
    : TVVideoEvents(events),
      m_context(&context),
      m_registry(registry)
{
    // Its videos are addressed by dotted paths through it.
    SetPathContainer(true);
    if (context.materials != nullptr) {
        m_material = std::make_unique<TVMultiPassMaterial>(*context.materials);
        // Hands over the default factor, since SetTextureFactor reaches the material only when
        // called.
        m_material->SetTextureFactor(m_textureFactor);
    }
}

TVAnimatedTexture::~TVAnimatedTexture()
{
    *m_alive = false;
    // The videos are children and die after this body: the texture must hear
    // nothing of them by then.
    UnhookEvents();
    m_videos.clear();
}

// The record's fields in the order the engine describes the texture: 4 bytes
// skipped, the name (scrambled string), the texture factor (u32, A8R8G8B8),
// a u32 video count and that many (type id, record) entries, each a video
// (type 41). The testkit's animated-texture writer writes the same layout.
void TVAnimatedTexture::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    SetName(ReadCryptedString(stream));
    SetTextureFactor(stream.ReadU32());
    const std::uint32_t count = stream.ReadU32();
    // Every entry holds a type id at least.
    stream.RequireRecords(count, 4);
    // A record with no videos loads without a registry.
    if (count != 0 && m_registry == nullptr)
        stream.Fail("animated texture \"" + Name() + "\": no class registry to read its videos");
    for (std::uint32_t i = 0; i < count; ++i) {
        TVBase* object = m_registry->ReadDataEntry(stream, Children(), this);
        if (object == nullptr)
            continue;
        if (auto* video = dynamic_cast<TVVideo*>(object)) {
            // The reader was given Children() to fill, so the video is only joined here; AddVideo
            // is for one that is not yet a child.
            JoinVideo(*video);
            continue;
        }
        if (TVLog::WritesWarnings())
            TVLog::WarningLine("Animated texture \"" + Name() + "\": \"" + object->Name() +
                               "\" is no video and is left out");
        Children().Remove(object);
    }
}

TVVideo* TVAnimatedTexture::AddVideo(std::unique_ptr<TVVideo> video)
{
    auto* added = static_cast<TVVideo*>(AddChild(std::move(video)));
    JoinVideo(*added);
    return added;
}

void TVAnimatedTexture::JoinVideo(TVVideo& video)
{
    // The id travels as the tag of the destroy subscription, so the entry can be found again after
    // others have been erased and positions have shifted.
    const std::uint32_t id = m_nextId++;
    m_videos.push_back({&video, id, false, false});
    video.Stopped().Add<&TVAnimatedTexture::OnVideoStopped>(this);
    video.PauseChanged().Add<&TVAnimatedTexture::OnVideoPaused>(this);
    video.FrameChanged().Add<&TVAnimatedTexture::OnVideoFrame>(this);
    video.SubscribeDestroy<&TVAnimatedTexture::OnVideoDestroyed>(this, id);
    LinkPictures();
}

// Compares addresses without following the pointer, so Advance may ask about a video that has
// already died. The result points into the vector and is good only until the list changes.
TVAnimatedTexture::Entry* TVAnimatedTexture::EntryOf(const TVBase* video)
{
    const auto found =
        std::find_if(m_videos.begin(), m_videos.end(), [video](const Entry& entry) { return entry.video == video; });
    return found != m_videos.end() ? &*found : nullptr;
}

void TVAnimatedTexture::OnVideoDestroyed(std::uint32_t id)
{
    std::erase_if(m_videos, [id](const Entry& entry) { return entry.id == id; });
    // The remaining videos have moved up, so another one may now supply a blended picture.
    LinkPictures();
}

void TVAnimatedTexture::SetTextureFactor(std::uint32_t colour)
{
    m_textureFactor = colour;
    if (m_material)
        m_material->SetTextureFactor(colour);
}

// The material blends the first video's picture with the second's; a texture
// of one video blends that picture with itself.
void TVAnimatedTexture::LinkPictures()
{
    if (!m_material || m_context->textures == nullptr)
        return;
    for (std::size_t stage = 0; stage < m_pictures.size(); ++stage) {
        // The index is held to the last video: with one video both stages take index 0, with three
        // they take 0 and 1. With none, both pictures are set to null.
        TVVideo* video = m_videos.empty() ? nullptr : Video(std::min(stage, m_videos.size() - 1));
        if (!m_pictures[stage])
            m_pictures[stage] = MakeResource<TVTextureRecord>(*m_context->textures);
        m_pictures[stage]->SetTexture(video != nullptr ? video->Texture() : nullptr);
        m_material->SetTexture(static_cast<std::uint32_t>(stage), m_pictures[stage].Get());
    }
}

TVTexture* TVAnimatedTexture::WidgetTexture() const
{
    const TVVideo* first = FirstVideo();
    return first != nullptr ? first->WidgetTexture() : nullptr;
}

// --- operations --------------------------------------------------------------------------

void TVAnimatedTexture::Play()
{
    // The copy shares ownership of the flag, so it can still be read once the texture and its
    // m_alive are gone.
    const std::shared_ptr<const bool> alive = m_alive;
    if (m_videos.empty())
        m_stopDue = true;
    // By index: a video's handlers may change the list.
    for (std::size_t i = 0; i < m_videos.size(); ++i) {
        m_videos[i].video->Play();
        if (!*alive)
            return;
    }
    // Fires after the videos' own start and frame handlers have run, and also when they were all
    // playing already and ignored the call.
    m_started.Fire(this);
}

void TVAnimatedTexture::PlayFull()
{
    const std::shared_ptr<const bool> alive = m_alive;
    if (m_videos.empty())
        m_stopDue = true;
    for (std::size_t i = 0; i < m_videos.size(); ++i) {
        // Resets each video's range to its whole length and restarts it even if it is playing; the
        // new range stays for later Play calls.
        m_videos[i].video->PlayFull();
        if (!*alive)
            return;
    }
    m_started.Fire(this);
}

void TVAnimatedTexture::Resume()
{
    const std::shared_ptr<const bool> alive = m_alive;
    if (m_videos.empty())
        m_stopDue = true;
    for (std::size_t i = 0; i < m_videos.size(); ++i) {
        // A paused video is unpaused through its Pause, so this can also complete a round of the
        // texture's pause event.
        m_videos[i].video->Resume();
        if (!*alive)
            return;
    }
}

void TVAnimatedTexture::Stop()
{
    m_stopDue = false;
    for (std::size_t i = 0; i < m_videos.size(); ++i)
        m_videos[i].video->Stop();
}

void TVAnimatedTexture::Pause()
{
    const std::shared_ptr<const bool> alive = m_alive;
    for (std::size_t i = 0; i < m_videos.size(); ++i) {
        m_videos[i].video->Pause();
        if (!*alive)
            return;
    }
}

void TVAnimatedTexture::Advance(double seconds)
{
    // Keeps a handler that calls Advance from stepping the videos a second time within the same
    // tick.
    if (m_advancing)
        return;
    const std::shared_ptr<const bool> alive = m_alive;
    m_advancing = true;
    // Each video once: a video the list gains meanwhile waits for the next tick.
    std::vector<TVVideo*> videos;
    videos.reserve(m_videos.size());
    for (const Entry& entry : m_videos)
        videos.push_back(entry.video);
    for (TVVideo* video : videos) {
        // One that died in an earlier one's handler has left the list.
        if (EntryOf(video) != nullptr)
            video->Advance(seconds);
        if (!*alive)
            return;
    }
    // Cleared before the stop fires, because a stop handler may delete the texture and nothing may
    // touch a member after that.
    m_advancing = false;

    // Taken and reset before firing, so a handler that plays an empty texture again gets its stop
    // on the next tick.
    bool due = std::exchange(m_stopDue, false);
    // The empty check matters because all_of is true for an empty list, which would fire a stop on
    // every tick.
    if (!due && !m_videos.empty() &&
        std::all_of(m_videos.begin(), m_videos.end(), [](const Entry& entry) { return entry.stopped; })) {
        // Starts a new round. With two videos, the first ending twice before the second ends once
        // still gives one stop, fired in the Advance where the second ends.
        for (Entry& entry : m_videos)
            entry.stopped = false;
        due = true;
    }
    if (due)
        m_stopped.Fire(this);
}

void TVAnimatedTexture::OnVideoStopped(TVBase* video)
{
    if (Entry* entry = EntryOf(video))
        entry->stopped = true;
}

void TVAnimatedTexture::OnVideoPaused(TVBase* video, bool paused)
{
    Entry* entry = EntryOf(video);
    if (entry == nullptr)
        return;
    // Sets rather than flips the flag: pausing and unpausing one of two videos counts once, and
    // the event waits for the other. It then carries the state of whichever video completed the
    // round.
    entry->toggled = true;
    if (!std::all_of(m_videos.begin(), m_videos.end(), [](const Entry& e) { return e.toggled; }))
        return;
    for (Entry& e : m_videos)
        e.toggled = false;
    m_pauseChanged.Fire(this, paused);
}

void TVAnimatedTexture::OnVideoFrame(TVBase* video, std::int32_t frame)
{
    // A video signals only a change of frame, so playing from the frame it already shows runs its
    // own frame handlers but not the texture's.
    if (video != FirstVideo())
        return;
    const std::shared_ptr<const bool> alive = m_alive;
    m_frameChanged.Fire(this, frame);
    if (!*alive)
        return;
    if (TVNotifyIntEvent* handlers = FoundFrameHandlers(static_cast<std::uint32_t>(frame)))
        handlers->Fire(this, frame);
}

void OfferAnimatedTextureClass(TVClassCatalog& catalog, const TVAnimatedTextureContext& context)
{
    catalog.AddTypeId(static_cast<std::int32_t>(TVAnimatedTexture::kTypeId),
                      {"TVAnimatedTexture", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVAnimatedTexture>(c.registry.Events(), context, &c.registry);
                       }});
}

}  // namespace vt
