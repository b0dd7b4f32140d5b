#pragma once
// Command blocks: named scripts of a few lines, each line a chunk for the script
// engine. A block runs its lines in order, can pause on a line that waits for
// a video, an animation or a sound, resumes after it, and can jump to a label.

#include <memory>
#include <string>
#include <vector>

#include "core/object/base.h"

namespace vt {

class TVScriptEngine;
class TVCommandBlock;

// What all blocks share: the script engine their lines run in and the block
// that is executing now, which the block-control commands act on. Registers
// those commands: Label("name") ends a label search at that name,
// GotoLabel("name") makes the block look for it (from the first line),
// PauseBlock() pauses the executing block until something resumes it.
class TVCommandBlockRunner {
public:
    explicit TVCommandBlockRunner(TVScriptEngine& engine);
    TVCommandBlockRunner(const TVCommandBlockRunner&) = delete;
    TVCommandBlockRunner& operator=(const TVCommandBlockRunner&) = delete;

    TVScriptEngine& Engine() const { return m_engine; }
    TVCommandBlock* Executing() const { return m_executing; }
    void SetExecuting(TVCommandBlock* block) { m_executing = block; }

    // Pauses the executing block and returns it, so a waiting command can have
    // the awaited event call its Resume; nullptr when no block is executing.
    TVCommandBlock* PauseExecuting();

private:
    TVScriptEngine& m_engine;
    TVCommandBlock* m_executing = nullptr;
};

class TVCommandBlock : public TVBase {
public:
    TVCommandBlock(TVEventRegistry& events, TVCommandBlockRunner& runner);
    ~TVCommandBlock() override;

    // Skip 4 bytes, the name, a u32 count, that many lines (game strings).
    void LoadFromStream(TVStream& stream) override;

    const std::vector<std::string>& Lines() const { return m_lines; }
    void SetLines(std::vector<std::string> lines) { m_lines = std::move(lines); }
    std::size_t CurrentLine() const { return m_currentLine; }
    bool IsRunning() const { return m_running; }
    bool IsPaused() const { return m_paused; }
    const std::string& LabelSought() const { return m_labelSought; }
    void SetLabelSought(std::string label) { m_labelSought = std::move(label); }

    // Runs from the first line; a block whose quality-off value is set never runs.
    void Run();
    void Stop();
    void Pause();
    // Goes on with the line after the one that paused the block; nothing for a
    // block that is not paused.
    void Resume();

    // Resume handlers for the events a waiting line subscribes the block to.
    void OnAwaitedEvent() { Resume(); }

private:
    void Step();

    // Set while Step runs, so a block freed by one of its own lines is noticed.
    struct StepGuard {
        bool alive = true;
        StepGuard* outer = nullptr;
    };

    TVCommandBlockRunner& m_runner;
    std::vector<std::string> m_lines;
    std::size_t m_currentLine = 0;
    bool m_running = false;
    bool m_paused = false;
    std::string m_labelSought;
    StepGuard* m_stepGuard = nullptr;
};

}  // namespace vt
