#pragma once

#include "platform/Seams.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QString>
#include <memory>
#include <optional>

namespace platform {
class Graphics;
}
class QPrinter;
class QWidget;

namespace platform {

// The seams of the desktop (platform/Seams.h has those the data files need): each has a real
// implementation and a test one (TestSeams.h), so that no test opens a modal window or blocks.

// Makes message boxes the real messages (platform::messages()). The program does so first thing.
void useMessageBoxes();

// The answers to a question about changed work that is about to be let go.
enum class SaveAnswer { Save, DontSave, Cancel };

class Confirmation
{
public:
    virtual ~Confirmation() = default;
    virtual bool ask(const QString& question) = 0; // true when the person confirmed
    // Whether to save changed work before it is let go, in the desktop's usual form: "Save",
    // "Don't Save" and "Cancel", which changes nothing. `detail` is the line under the question.
    virtual SaveAnswer askSave(const QString& question, const QString& detail) = 0;
};

// The question about changed work as the desktop asks it: a message box over the window in front.
SaveAnswer askSaveInMessageBox(const QString& question, const QString& detail);

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // Each returns the chosen path, or an empty text when the person cancelled.
    virtual QString openFile(const QString& fileTypeName, const QString& title = {}) = 0;
    // With an extension (".lst"), the chosen name gains it when it lacks it (letter case ignored),
    // and the question about replacing a file that is there is asked about that final name.
    virtual QString saveFile(const QString& suggestedName, const QString& fileTypeName = {},
                             const QString& title = {}, const QString& extension = {}) = 0;
    virtual QString chooseFolder(const QString& title = {}) = 0;
};

// What a print job is asked with.
struct PrintRequest
{
    // The paper a printout is laid out for; the job starts on it, so that nothing the layout puts
    // near the foot of the page is cut off by other paper. None leaves the printer's own.
    std::optional<QPageSize::PageSizeId> paper{};
    QString name{}; // the printout's name: it names the job and the PDF file the dialog suggests
};

class PrintService
{
public:
    virtual ~PrintService() = default;
    using Paper = std::optional<QPageSize::PageSizeId>;
    using Request = PrintRequest;
    // The print dialog: a page context for the job, or nothing, and then `cancelled` says whether
    // the person cancelled (nothing to tell) or no printer could be had. The page context honours
    // what the dialog offers: a range of pages, their order and the number of copies.
    virtual std::unique_ptr<Graphics> printDialog(const Request& request = {}, bool* cancelled = nullptr) = 0;
    // The default printer without a dialog, or nothing.
    virtual std::unique_ptr<Graphics> openPrinter(const Request& request = {}) = 0;
    // The page-setup dialog, starting from and returning the opaque setup text; true when confirmed.
    virtual bool pageSetup(QString& settings) = 0;
};

// The window a dialog belongs to and opens over: the window in front (a modal one while it is up),
// or else the program's window last in front that is still on show (a window that asks as it is
// being shown, before the desktop has brought it to the front; the welcome window while the program
// starts). Never `except` or a window inside it, nor one held off the screen; nullptr when no window
// of the program is on show.
QWidget* dialogOwner(const QWidget* except = nullptr);
// The window base tells which window has come to the front.
void noteWindowInFront(QWidget* window);

// The filter a file dialog offers for a file type, in plain words: "Selvane files (*.lst *.Rta
// *.svd)", or with an extension only that one ("Selvane files (*.lst)"). Empty for no type.
// The dialogs match it with letter case ignored.
QString dialogFilter(const QString& fileTypeName, const QString& extension = {});
// The PDF file a print dialog suggests for a printout of the name: the name with ".pdf" in the
// user's documents folder (the home folder when there is none). A name that would leave the
// folder is made safe first; empty when nothing of it is left.
QString suggestedPdfFile(const QString& name);
// Has the print dialog suggest that file once it is shown, in place of its own "print.pdf".
void suggestPdfFile(QPrintDialog& dialog, const QString& path);

// Qt's print dialog, which takes as its PDF file only a regular file or a new name. Qt's own check
// of that file, made when OK is clicked, opens it, and waits for ever on a pipe without a reader (or
// a device that waits for its line): a pipe, a device, a folder or a socket is refused before that
// check, with a message naming it, and the person stays in the dialog to choose another name.
class PrintDialog : public QPrintDialog
{
public:
    PrintDialog(QPrinter* printer, QWidget* parent);

private:
    bool refusesPdfFile();
};
// The setup text the page-setup dialog starts from and returns. A text that is not one leaves the
// printer as it is.
void applyPageSetup(QPrinter& printer, const QString& settings);
QString pageSetupOf(const QPrinter& printer);

// Mac virtual key codes of the keys the program asks about.
namespace mackey {
inline constexpr int Return = 0x24;
inline constexpr int Tab = 0x30;
inline constexpr int Space = 0x31;
inline constexpr int Delete = 0x33;
inline constexpr int Escape = 0x35;
inline constexpr int Enter = 0x4C;
inline constexpr int Help = 0x72;
inline constexpr int Home = 0x73;
inline constexpr int PageUp = 0x74;
inline constexpr int ForwardDelete = 0x75;
inline constexpr int End = 0x77;
inline constexpr int PageDown = 0x79;
inline constexpr int Left = 0x7B;
inline constexpr int Right = 0x7C;
inline constexpr int Down = 0x7D;
inline constexpr int Up = 0x7E;
} // namespace mackey

class KeyState
{
public:
    virtual ~KeyState() = default;
    virtual bool keyDown(int macKeyCode) = 0;
    virtual bool shiftDown() = 0;
    virtual bool optionDown() = 0;  // Alt, or Meta since some window managers take Alt-click
    virtual bool commandDown() = 0; // Ctrl
    virtual bool controlDown() = 0; // Ctrl as well: a Ctrl-click is the contextual click
};

class WebOpener
{
public:
    virtual ~WebOpener() = default;
    virtual void open(const QString& address) = 0;
};

// The seams in use. Each starts as the real one; install() puts another in place (nullptr puts
// the real one back).
Confirmation& confirmation();
FileDialogs& fileDialogs();
PrintService& printService();
KeyState& keyState();
WebOpener& webOpener();

void install(std::unique_ptr<Confirmation> seam);
void install(std::unique_ptr<FileDialogs> seam);
void install(std::unique_ptr<PrintService> seam);
void install(std::unique_ptr<KeyState> seam);
void install(std::unique_ptr<WebOpener> seam);

// Tracks which keys are down from the application's key presses and releases; the real
// KeyState answers from it. It also keeps each key to the window its press went to: the repeats of
// a key held down and its release reach no other window (the one under a dialog that the press
// closed), so that one press acts once. Installed on the application at start-up.
void installKeyTracker();
int macKeyCodeFor(int qtKey); // -1 for keys the program never asks about
// A key that is only a modifier (Shift, Ctrl, Alt, ...): never typing.
bool isModifierKey(int qtKey);

} // namespace platform
