#pragma once

#include <QString>

// The copy of the program that holds the application folder listens for later starts on the same
// folder; such a start asks it to bring its window forward, as the desktop's habit is, and then
// ends without a window of its own. Only a start by the same user on the same display reaches it,
// and all it can ask is that.
namespace app::onecopy {

// The local socket's name for the folder (its device and inode), this user and this display:
// short whatever the folder is called, and in the abstract namespace, so that nothing is left
// behind by a copy that was killed. Empty when the folder cannot be looked at.
QString serverName();

// Once the folder is held: later starts are answered from the event loop until stopListening(),
// which comes before the folder is let go.
void listen();
void stopListening();

// What the copy holding the folder said when a later start asked it.
enum class Answer {
    BroughtForward, // its window is in front now
    Ending,         // it is saying goodbye, and lets the folder go in a moment
    Unreached,      // nothing listens for the folder (another user's copy, one on another machine)
    Silent,         // it did not answer in time
};
Answer askRunningCopy();
constexpr int kAnswerWaitMs = 1000;

// The program's window in front (a message while one is up), or the one last in front, comes
// forward with the keyboard, out of the task bar if it was minimised.
void bringForward();

} // namespace app::onecopy
