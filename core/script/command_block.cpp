#include "core/script/command_block.h"

#include <stdexcept>

#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/script/script_engine.h"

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
    Step();
}

void TVCommandBlock::Stop()
{
    m_currentLine = 0;
    if (m_runner.Executing() == this)
        m_runner.SetExecuting(nullptr);
    m_running = false;
    m_paused = false;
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
    Step();
}

void TVCommandBlock::Step()
{
    if (m_currentLine >= m_lines.size()) {
        Stop();
        return;
    }
    StepGuard guard;
    guard.outer = m_stepGuard;
    m_stepGuard = &guard;
    while (m_running) {
        m_runner.SetExecuting(this);
        const std::string& line = m_lines[m_currentLine];
        std::string chunk = line.substr(0, line.find(';'));
        bool soughtBefore = !m_labelSought.empty();
        if (!soughtBefore || chunk.compare(0, 5, "Label") == 0) {
            m_runner.Engine().RunScriptChunk(chunk);
            if (!guard.alive)
                return;  // a line freed its own block
        }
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
    m_stepGuard = guard.outer;
}

}  // namespace vt
