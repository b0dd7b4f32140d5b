#pragma once
// Message boxes and questions, as the program asks them of the user. The
// program shows them with Qt; tests answer them with a recorder. Shown on the
// GUI thread only.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vt::win {

enum class TVMessageKind { Error, Warning, Information, Question };
enum class TVMessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TVMessageResult { Ok, Cancel, Yes, No };
// Boxes of the start-up checks and game flows have no owner window; those
// about the device and its features belong to the main window.
enum class TVMessageOwner { None, MainWindow };

struct TVMessageBox {
    std::string text;
    std::string caption;
    TVMessageKind kind = TVMessageKind::Information;
    TVMessageButtons buttons = TVMessageButtons::Ok;
    TVMessageOwner owner = TVMessageOwner::None;
};

class TVMessageBoxes {
public:
    virtual ~TVMessageBoxes() = default;
    // Shows the box modally and returns the button pressed; closing the box
    // counts as its Cancel (or No, or Ok, where those are the only way out).
    virtual TVMessageResult Show(const TVMessageBox& box) = 0;
};

// The result a box gives when it is closed without pressing a button.
TVMessageResult ClosedResult(TVMessageButtons buttons);
// Whether `result` is one of the buttons the box offers.
bool Offers(TVMessageButtons buttons, TVMessageResult result);

// Records every box and answers with the queued results in order; with none
// queued it answers as if the box had been closed.
class TVMessageBoxRecorder final : public TVMessageBoxes {
public:
    TVMessageResult Show(const TVMessageBox& box) override;

    void QueueAnswer(TVMessageResult result) { m_answers.push_back(result); }
    const std::vector<TVMessageBox>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(), m_answers.clear(); }

private:
    std::vector<TVMessageBox> m_shown;
    std::deque<TVMessageResult> m_answers;
};

}  // namespace vt::win
