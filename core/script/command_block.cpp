#include "core/script/command_block.h"

#include <stdexcept>

#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/log.h"
#include "core/script/script_engine.h"
#include "core/services/sound_services.h"

namespace vt {

TVCommandBlockRunner::TVCommandBlockRunner(TVScriptEngine& engine) : m_engine(engine)
{
    engine.RegisterCommand("Label", [this](TVScriptCall& call) {
        if (m_executing != nullptr && m_executing->LabelSought() == call.String(1))
            m_executing->SetLabelSought({});
    });
    engine.RegisterCommand("GotoLabel", [this](TVScriptCall& call) {
        if (m_executing == nullptr)
            throw std::runtime_error("GotoLabel outside a command block");
        m_executing->SetLabelSought(call.String(1));
    });
    engine.RegisterCommand("PauseBlock", [this](TVScriptCall&) { PauseExecuting(); });
}

TVCommandBlock* TVCommandBlockRunner::PauseExecuting()
{
    TVCommandBlock* block = m_executing;
    if (block != nullptr)
        block->Pause();
    return block;
}

bool TVCommandBlockRunner::WaitForVideoStop(TVBase& video)
{
    TVCommandBlock* block = m_executing;
    if (block == nullptr || !video.SubscribeVideoStop(TVNotifyEvent::Bind<&TVCommandBlock::OnVideoStopped>(block)))
        return false;
    block->Pause();
    return true;
}

bool TVCommandBlockRunner::WaitForVideoFrameChange(TVBase& video)
{
    TVCommandBlock* block = m_executing;
    if (block == nullptr ||
        !video.SubscribeVideoFrameChange(TVNotifyIntEvent::Bind<&TVCommandBlock::OnVideoFrameChanged>(block)))
        return false;
    block->Pause();
    return true;
}

bool TVCommandBlockRunner::WaitForSound(TVSoundObject& sound)
{
    TVCommandBlock* block = m_executing;
    if (block == nullptr || !sound.IsPlaying())
        return false;
    sound.AddListener<&TVCommandBlock::OnSoundEnded>(block);
    block->Pause();
    return true;
}

TVCommandBlock::TVCommandBlock(TVEventRegistry& events, TVCommandBlockRunner& runner)
    : TVBase(events), m_runner(runner)
{
    SetCommandBlock(false);
}

TVCommandBlock::~TVCommandBlock()
{
    for (StepGuard* guard = m_stepGuard; guard != nullptr; guard = guard->outer)
        guard->alive = false;
    if (m_runner.Executing() == this)
        m_runner.SetExecuting(nullptr);
}

void TVCommandBlock::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    std::string name = ReadStringField(stream, TVStringField::NodeObjectName);
    std::uint32_t count = stream.ReadU32();
    stream.RequireRecords(count, 4);
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        lines.push_back(ReadStringField(stream, TVStringField::CommandLine));
    // Only a whole record changes the block.
    SetName(std::move(name));
    m_lines = std::move(lines);
}

void TVCommandBlock::Run()
{
    if (QualityOff() != 0)
        return;
    m_currentLine = 0;
    m_running = true;
    m_paused = false;
    m_labelSought.clear();
    if (m_stepGuard != nullptr) {
        // Started by one of its own lines: no step inside the step, which
        // would recurse with every such line; the running one starts over.
        m_restart = true;
        return;
    }
    Step();
}

void TVCommandBlock::Stop()
{
    m_currentLine = 0;
    if (m_runner.Executing() == this)
        m_runner.SetExecuting(nullptr);
    m_running = false;
    m_paused = false;
    m_restart = false;
}

void TVCommandBlock::Pause()
{
    m_paused = m_running;
    m_running = false;
    if (m_runner.Executing() == this)
        m_runner.SetExecuting(nullptr);
}

// The line that paused the block has already been passed, so whatever remains
// from the current line on runs; a block that paused on its last line simply
// ends instead of starting over.
void TVCommandBlock::Resume()
{
    if (QualityOff() != 0 || !m_paused)
        return;
    m_paused = false;
    if (m_currentLine >= m_lines.size()) {
        Stop();
        return;
    }
    m_running = true;
    // Resumed while its own step runs (the awaited event came within the
    // waiting line): that step goes on.
    if (m_stepGuard == nullptr)
        Step();
}

void TVCommandBlock::OnVideoStopped(TVBase* video)
{
    if (video != nullptr)
        video->UnsubscribeVideoStop(TVNotifyEvent::Bind<&TVCommandBlock::OnVideoStopped>(this));
    Resume();
}

void TVCommandBlock::OnVideoFrameChanged(TVBase* video, std::int32_t)
{
    if (video != nullptr)
        video->UnsubscribeVideoFrameChange(TVNotifyIntEvent::Bind<&TVCommandBlock::OnVideoFrameChanged>(this));
    Resume();
}

void TVCommandBlock::OnSoundEnded(TVBase* sound)
{
    if (auto* playing = dynamic_cast<TVSoundObject*>(sound))
        playing->RemoveListener<&TVCommandBlock::OnSoundEnded>(this);
    Resume();
}

void TVCommandBlock::Step()
{
    if (m_currentLine >= m_lines.size()) {
        Stop();
        return;
    }
    if (m_runner.m_nesting >= TVCommandBlockRunner::kMaxNesting) {
        TVLog::WarningLine("Command block " + Name() + ": blocks started inside each other more than " +
                           std::to_string(TVCommandBlockRunner::kMaxNesting) + " deep, stopped");
        Stop();
        return;
    }
    StepGuard guard;
    guard.outer = m_stepGuard;
    m_stepGuard = &guard;
    // Held apart: a line may free this block, and the runner outlives it.
    TVCommandBlockRunner& runner = m_runner;
    ++runner.m_nesting;
    std::size_t linesRun = 0;
    while (m_running) {
        if (++linesRun > kLineBudget) {
            TVLog::WarningLine("Command block " + Name() + ": " + std::to_string(kLineBudget) +
                               " lines without a wait, stopped");
            Stop();
            break;
        }
        m_runner.SetExecuting(this);
        const std::string& line = m_lines[m_currentLine];
        std::string chunk = line.substr(0, line.find(';'));
        bool soughtBefore = !m_labelSought.empty();
        if (!soughtBefore || chunk.compare(0, 5, "Label") == 0) {
            m_runner.Engine().RunScriptChunk(chunk);
            if (!guard.alive) {
                --runner.m_nesting;
                return;  // a line freed its own block
            }
        }
        if (m_restart) {
            m_restart = false;
            if (m_lines.empty()) {
                Stop();
                break;
            }
            continue;  // a line ran the block again: from the first line
        }
        if (!m_running && !m_paused)
            break;  // a line stopped the block
        bool soughtAfter = !m_labelSought.empty();
        if (!soughtBefore && soughtAfter)
            m_currentLine = 0;  // a jump: the search starts from the top
        else
            ++m_currentLine;
        if (m_currentLine >= m_lines.size()) {
            // A block paused on its last line stays paused past the end, so
            // that its resume ends it rather than replaying it.
            if (m_running)
                Stop();
            break;
        }
    }
    --runner.m_nesting;
    m_stepGuard = guard.outer;
}

}  // namespace vt
