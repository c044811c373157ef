#pragma once

class QWidget;
namespace shell {
class SvWindow;
}

namespace shell {

// The program's main windows, as one window asks for another.
enum class WindowId {
    Welcome,   // mainwindow
    Songs,     // Songwindow
    Filters,   // the filter editor
    Preview,   // pwindow
    Meetings,  // meetingwindow
    Desk,      // Pjwindow, the projector's operator's desk
    Output,    // Words, the projector's output window
    Transpose, // twindow
    Members,   // personelwindow
    Rota,      // RotaWindow
    Calendar,  // cwindow
};

// What a window asks of the top of the program, which alone knows every window: another window
// (made on first use), and the preferences, which live in the controls of several windows. The
// top installs the real ones at start-up; until then (and in tests that install none) there is
// no other window and the preferences are left alone.
class TopHooks
{
public:
    virtual ~TopHooks() = default;
    // The window, made when `create` is true and it does not exist yet; nullptr when there is none.
    virtual SvWindow* window(WindowId id, bool create);
    virtual void loadprefs() {}
    virtual void saveprefs() {}
    virtual bool prefsLoading() { return false; }
};

TopHooks& topHooks();
void setTopHooks(TopHooks* hooks); // not owned; nullptr restores the silent default

namespace navigation {
SvWindow* window(WindowId id);   // made on first use
SvWindow* ifExists(WindowId id); // never made here
void show(WindowId id);
void hide(WindowId id); // made first when needed, as an Open event that readies a window does
// Hides `from` and shows the other window, as the buttons that lead from window to window do.
void leaveFor(SvWindow& from, WindowId to);
// Hides `from` and shows the welcome window: every window's way back to it.
void goHome(SvWindow& from);
// Whether no window of the program is on screen, `except` aside.
bool nothingOnShow(const QWidget* except = nullptr);
// Every in-place editor still open in the program's windows hands its text to its cell or row.
void commitOpenEditors();
// The program is never left running out of reach: with no window of it on screen, the welcome
// window is shown.
void showWelcomeIfNothingOnShow();
} // namespace navigation

} // namespace shell
