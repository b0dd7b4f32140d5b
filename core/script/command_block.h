#pragma once
// Command blocks: named scripts of a few lines, each line a chunk for the script
// engine. A block runs its lines in order, can pause on a line that waits for
// a video, an animation or a sound, resumes after it, and can jump to a label.
//
// The lines come from the game's files, so nothing they say can freeze the
// program: one step of a block (from a run or a resume to the next wait or
// the end) runs at most kLineBudget lines, a block that starts itself starts
// over in the step that runs it instead of inside it, and blocks started by
// each other's lines nest at most kMaxNesting deep. Each stop is logged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/object/base.h"
#include "core/object/base_ref.h"

namespace vt {

class TVScriptEngine;
class TVCommandBlock;
class TVSoundObject;

// What all blocks share: the script engine their lines run in and the block
// that is executing now, which the block-control commands act on. Registers
// those commands: Label("name") ends a label search at that name,
// GotoLabel("name") makes the block look for it (from the first line),
// PauseBlock() pauses the executing block until something resumes it.
class TVCommandBlockRunner {
public:
    static constexpr int kMaxNesting = 32;

    explicit TVCommandBlockRunner(TVScriptEngine& engine);
    TVCommandBlockRunner(const TVCommandBlockRunner&) = delete;
    TVCommandBlockRunner& operator=(const TVCommandBlockRunner&) = delete;

    TVScriptEngine& Engine() const { return m_engine; }
    TVCommandBlock* Executing() const { return m_executing; }
    void SetExecuting(TVCommandBlock* block) { m_executing = block; }

    // Pauses the executing block and returns it, so a waiting command can have
    // the awaited event call its Resume; nullptr when no block is executing.
    TVCommandBlock* PauseExecuting();

    // The waits of the commands: the executing block pauses and its resume
    // handler goes on the source's event. Nothing, and false, when no block
    // executes or the source has no such event (no video, a sound that does
    // not play: it would never end, and the block goes on at once).
    bool WaitForVideoStop(TVBase& video);
    bool WaitForVideoFrameChange(TVBase& video);
    bool WaitForSound(TVSoundObject& sound);

    // How many blocks are stepping inside each other now.
    int Nesting() const { return m_nesting; }

private:
    friend class TVCommandBlock;

    TVScriptEngine& m_engine;
    TVCommandBlock* m_executing = nullptr;
    int m_nesting = 0;
};

class TVCommandBlock : public TVBase {
public:
    static constexpr std::size_t kLineBudget = 10'000;

    TVCommandBlock(TVEventRegistry& events, TVCommandBlockRunner& runner);
    // Leaves every event it waits on (the registry drops its handlers).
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

    // Runs from the first line; a block whose quality-off value is set never
    // runs. Run by one of its own lines, the block starts over from its first
    // line in the step already running.
    void Run();
    void Stop();
    void Pause();
    // Goes on with the line after the one that paused the block; nothing for a
    // block that is not paused.
    void Resume();

    // The resume handlers of the three completion events. Each first leaves
    // its source, then resumes the block.
    void OnVideoStopped(TVBase* video);
    void OnVideoFrameChanged(TVBase* video, std::int32_t frame);
    void OnSoundEnded(TVBase* sound);
    // Resumes without a source to leave (tests and behaviours that resume a
    // block themselves).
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
    // A line ran the block again: the step goes on from the first line.
    bool m_restart = false;
    std::string m_labelSought;
    StepGuard* m_stepGuard = nullptr;
};

using TVCommandBlockRef = TVTypedRef<TVCommandBlock>;

}  // namespace vt
