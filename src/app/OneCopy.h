#pragma once

#include <QString>

// The copy of the program that holds the application folder listens for later starts on the same
// folder; such a start asks it to bring its window forward, as the desktop's habit is, and then
// ends without a window of its own. Only a start by the same user on the same display reaches it,
// and all it can ask is that.
namespace app::onecopy {

// Where the copy that holds the folder listens: a socket file named for the folder (its device and
// inode), this user and this display, in a folder that only this user may open, so that no one else
// can take the name: $XDG_RUNTIME_DIR, or where that is unset or unfit, "selvane-UID" in the
// system's temporary folder, which the program makes when it is not there. Empty when neither fits
// or the application folder cannot be looked at.
QString socketPath();

// Before the folder is taken: a socket that already listens, at a name of its own in that folder,
// so that the start that takes the folder can be reached from that moment on.
void prepare();
// Once the folder is held: the prepared socket takes the name (in place of any a copy that was
// killed left there), and later starts are answered on a thread of its own from then on, also while
// the program is still starting; what they ask is done on the main thread as soon as it can. Empty
// when it listens, else what to tell the person: where it could not listen, and why.
QString listen();
// The thread stopped and the socket gone (the prepared one too); before the folder is let go.
void stopListening();

// What the copy holding the folder said when a later start asked it.
enum class Answer {
    BroughtForward, // its window is in front now
    Ending,         // it is saying goodbye, and lets the folder go in a moment
    Gone,           // it stopped listening before it answered: it ended or is ending
    Unreached,      // nothing of this user listens for the folder (another user's copy, one on another
                    // machine, or one that is not listening yet)
    Unanswered,     // it did not answer in time (unansweredMs())
};
Answer askRunningCopy();
// A copy that listens says at once that it heard, then answers as soon as its main thread can: a
// start waits that long for each, from the moment it reached the copy.
constexpr int kHeardWaitMs = 5000;
constexpr int kAnswerWaitMs = 30000;
// How long the last askRunningCopy() that ended Unanswered waited.
int unansweredMs();
// What the person is told then, in a message alone.
QString unansweredMessage(int waitedMs);

// The program's window in front (a message while one is up), or the one last in front, comes
// forward with the keyboard, out of the task bar if it was minimised.
void bringForward();

} // namespace app::onecopy
