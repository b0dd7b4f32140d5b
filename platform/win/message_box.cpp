/*
 * Holds the rules for which results a set of buttons allows and what closing a box gives, and a
 * recorder that stands in for the user by those rules.
 */
#include "platform/win/message_box.h"

namespace vt::win {

TVMessageResult ClosedResult(TVMessageButtons buttons)
{
    switch (buttons) {
    case TVMessageButtons::Ok: return TVMessageResult::Ok;
    case TVMessageButtons::YesNo: return TVMessageResult::No;
    case TVMessageButtons::OkCancel:
    case TVMessageButtons::YesNoCancel: return TVMessageResult::Cancel;
    }
    // Reached only with a value outside the enumerators. With no default label in the switch,
    // compilers can warn about an enumerator that lacks a case.
    return TVMessageResult::Cancel;
}

bool Offers(TVMessageButtons buttons, TVMessageResult result)
{
    switch (buttons) {
    case TVMessageButtons::Ok: return result == TVMessageResult::Ok;
    case TVMessageButtons::OkCancel: return result == TVMessageResult::Ok || result == TVMessageResult::Cancel;
    case TVMessageButtons::YesNo: return result == TVMessageResult::Yes || result == TVMessageResult::No;
    case TVMessageButtons::YesNoCancel: return result != TVMessageResult::Ok;
    }
    return false;
}

TVMessageResult TVMessageBoxRecorder::Show(const TVMessageBox& box)
{
    m_shown.push_back(box);
    if (m_answers.empty())
        return ClosedResult(box.buttons);
    // The answer leaves the queue even if the box cannot give it, so the next box gets the next
    // answer.
    TVMessageResult answer = m_answers.front();
    m_answers.pop_front();
    // An answer the box cannot give is a mistake in the test, not a button.
    return Offers(box.buttons, answer) ? answer : ClosedResult(box.buttons);
}

}  // namespace vt::win
