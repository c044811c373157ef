#include "platformgui/Seams.h"

#include "platform/FileTypes.h"
#include "platform/Files.h"
#include "platform/SeamSlot.h"
#include "platformgui/Graphics.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <map>
#include <set>

namespace platform {

namespace {

class MessageBoxes : public Messages
{
public:
    void show(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Selvane"), text, QMessageBox::Ok, dialogOwner());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    void beep() override { QApplication::beep(); }
    bool stopOkCancel(const QString& text) override
    {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Selvane"), text,
                        QMessageBox::Ok | QMessageBox::Cancel, dialogOwner());
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok;
    }
};

class RealConfirmation : public Confirmation
{
public:
    bool ask(const QString& question) override
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Selvane"), question,
                        QMessageBox::Yes | QMessageBox::No, dialogOwner());
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Yes;
    }
    SaveAnswer askSave(const QString& question, const QString& detail) override
    {
        return askSaveInMessageBox(question, detail);
    }
};

// The program's windows in the order they last came to the front, the latest last.
QList<QPointer<QWidget>>& windowsInFront()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// Qt's own file dialog, whatever the desktop: it matches the filter's names with letter case
// ignored, as the program's files ("SUNDAY.LST") need.
void useOwnDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}

class RealFileDialogs : public FileDialogs
{
public:
    QString openFile(const QString& fileTypeName, const QString& title) override
    {
        QFileDialog dialog(dialogOwner(), title, m_lastFolder, dialogFilter(fileTypeName));
        useOwnDialog(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QString path = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                                 ? dialog.selectedFiles().constFirst()
                                 : QString();
        remember(path);
        return path;
    }
    QString saveFile(const QString& suggestedName, const QString& fileTypeName, const QString& title,
                     const QString& extension) override
    {
        QFileDialog dialog(dialogOwner(), title, m_lastFolder, dialogFilter(fileTypeName, extension));
        useOwnDialog(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(suggestedName);
        const auto chosen = [&](const QString& refused) {
            if (!refused.isEmpty())
                dialog.selectFile(refused);
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return QString();
            return dialog.selectedFiles().constFirst();
        };
        if (extension.isEmpty()) {
            const QString path = chosen({});
            remember(path);
            return path;
        }
        // The dialog's own question would be about the name as typed, not the one written to.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QString path = files::finalSaveName(chosen, extension, &replaceAllowed);
        remember(path);
        return path;
    }
    QString chooseFolder(const QString& title) override
    {
        QFileDialog dialog(dialogOwner(), title, m_lastFolder);
        useOwnDialog(dialog);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        const QString path = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                                 ? dialog.selectedFiles().constFirst()
                                 : QString();
        if (!path.isEmpty())
            m_lastFolder = path;
        return path;
    }

private:
    static bool replaceAllowed(const QString& path)
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Selvane"),
                        QStringLiteral("\u201C%1\u201D already exists.\nDo you want to replace it?")
                            .arg(QFileInfo(path).fileName()),
                        QMessageBox::Yes | QMessageBox::No, dialogOwner());
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    void remember(const QString& path)
    {
        if (!path.isEmpty())
            m_lastFolder = QFileInfo(path).absolutePath();
    }
    QString m_lastFolder = QDir::homePath();
};

} // namespace

// The page-setup text keeps the paper (its QPageSize id), orientation and margins in points.
void applyPageSetup(QPrinter& printer, const QString& settings)
{
    const QStringList parts = settings.split(QLatin1Char(';'));
    if (parts.size() != 6)
        return;
    bool ok = false;
    const int id = parts[0].toInt(&ok);
    if (!ok || id < 0 || id > int(QPageSize::LastPageSize) || id == int(QPageSize::Custom))
        return;
    double m[4]; // left, top, right, bottom
    for (int k = 0; k < 4; ++k) {
        m[k] = parts[2 + k].toDouble(&ok);
        if (!ok)
            return;
    }
    const auto orientation = parts[1] == QLatin1String("L") ? QPageLayout::Landscape : QPageLayout::Portrait;
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::PageSizeId(id)), orientation,
                                      QMarginsF(m[0], m[1], m[2], m[3]), QPageLayout::Point));
}

QString pageSetupOf(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF m = layout.margins(QPageLayout::Point);
    return QStringLiteral("%1;%2;%3;%4;%5;%6")
        .arg(int(layout.pageSize().id()))
        .arg(layout.orientation() == QPageLayout::Landscape ? QStringLiteral("L") : QStringLiteral("P"))
        .arg(m.left())
        .arg(m.top())
        .arg(m.right())
        .arg(m.bottom());
}

QWidget* dialogOwner(const QWidget* except)
{
    // A window held off the screen (while the program starts) is on show to Qt alone.
    const auto usable = [except](QWidget* w) {
        return w && w->isVisible() && !w->window()->testAttribute(Qt::WA_DontShowOnScreen) && w != except &&
               !(except && except->isAncestorOf(w));
    };
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal))
        return modal->window();
    if (QWidget* active = QApplication::activeWindow(); usable(active))
        return active->window();
    // Nothing in front (the program starts, or another program has the keyboard): the latest of the
    // program's windows that is still on show, such as the welcome window once those made after it
    // are hidden again.
    const QList<QPointer<QWidget>>& inFront = windowsInFront();
    for (auto it = inFront.crbegin(); it != inFront.crend(); ++it)
        if (usable(*it))
            return *it;
    return nullptr;
}

void noteWindowInFront(QWidget* window)
{
    QList<QPointer<QWidget>>& inFront = windowsInFront();
    inFront.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
    inFront.append(window);
}

QString dialogFilter(const QString& fileTypeName, const QString& extension)
{
    const FileType* type = FileTypes::find(fileTypeName);
    if (!type)
        return {};
    const QStringList patterns =
        extension.isEmpty() ? type->dialogPatterns() : QStringList{QLatin1Char('*') + extension};
    return type->Description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString suggestedPdfFile(const QString& name)
{
    const QString safe = files::safeChildName(name);
    if (safe.isEmpty())
        return {};
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(safe + QStringLiteral(".pdf"));
}

namespace {
// Qt's dialog fills its file field from the job's name as it is shown, in the current folder;
// the field takes the suggestion after that.
class PdfFileSuggestion : public QObject
{
public:
    PdfFileSuggestion(QPrintDialog& dialog, QString path) : QObject(&dialog), m_path(std::move(path))
    {
        dialog.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* field = watched->findChild<QLineEdit*>(QStringLiteral("filename")))
                field->setText(m_path);
            watched->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_path;
};
} // namespace

void suggestPdfFile(QPrintDialog& dialog, const QString& path)
{
    if (!path.isEmpty())
        new PdfFileSuggestion(dialog, path);
}

PrintDialog::PrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    // The button box tells of the click before it goes on to the acceptance that runs Qt's check: a
    // refused name stops there, the box saying nothing more of that click.
    auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!buttons)
        return;
    connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton* button) {
        if (buttons->buttonRole(button) != QDialogButtonBox::AcceptRole || !refusesPdfFile())
            return;
        buttons->blockSignals(true);
        QMetaObject::invokeMethod(buttons, [buttons] { buttons->blockSignals(false); }, Qt::QueuedConnection);
    });
}

bool PrintDialog::refusesPdfFile()
{
    // The field holds the PDF file while printing to a file is chosen, as Qt's own check reads it.
    const auto* field = findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!field || !field->isEnabled())
        return false;
    const QString what = files::otherThanAFile(field->text());
    if (what.isEmpty())
        return false;
    messages().show(QStringLiteral("\"%1\" is %2: a printout can only be written to a file.\n"
                                   "Please choose a different file name.")
                        .arg(field->text(), what));
    return true;
}

namespace {

void startOn(QPrinter& printer, const PrintService::Request& request)
{
    if (request.paper)
        printer.setPageSize(QPageSize(*request.paper));
    printer.setDocName(request.name);
}

class RealPrintService : public PrintService
{
public:
    std::unique_ptr<Graphics> printDialog(const Request& request, bool* cancelled) override
    {
        if (cancelled)
            *cancelled = false;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        startOn(*printer, request);
        PrintDialog dialog(printer.get(), dialogOwner());
        suggestPdfFile(dialog, suggestedPdfFile(request.name));
        if (dialog.exec() != QDialog::Accepted) {
            if (cancelled)
                *cancelled = true;
            return nullptr;
        }
        if (!printer->isValid())
            return nullptr;
        return std::make_unique<PainterGraphics>(std::move(printer));
    }
    std::unique_ptr<Graphics> openPrinter(const Request& request) override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // No default printer: the person chooses one, or a PDF file.
        if (info.isNull())
            return printDialog(request, nullptr);
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        startOn(*printer, request);
        return std::make_unique<PainterGraphics>(std::move(printer));
    }
    bool pageSetup(QString& settings) override
    {
        QPrinter printer(QPrinter::HighResolution);
        applyPageSetup(printer, settings);
        QPageSetupDialog dialog(&printer, dialogOwner());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        settings = pageSetupOf(printer);
        return true;
    }
};

std::set<int>& keysDown()
{
    static std::set<int> keys;
    return keys;
}

// A key belongs to the window its press went to. A key held a moment longer than a tap repeats, and
// the press may have closed that window (Escape or Return in a dialog, Escape in a window with a
// Close button): its repeats and its release would then go to the window under it, which would
// take them for a key of its own, so that one press closed the dialog and then that window too.
// They reach only the window that had the press, and a pop-up open over it (a field's completions),
// which takes every key while it is open.
class KeyOwners
{
public:
    // Whether the keyboard's event, delivered to `receiver`, strays from the window of its press.
    bool strays(QObject* receiver, const QKeyEvent& key)
    {
        // The keyboard's events come spontaneously to the widget with the focus; those passed on to
        // its parents, and those the program sends, stay within one window.
        const auto* widget = qobject_cast<QWidget*>(receiver);
        if (!key.spontaneous() || !widget)
            return false;
        QWidget* window = widget->window();
        const quint64 id = keyId(key);
        const bool release = key.type() == QEvent::KeyRelease;
        // X sends each repeat as a release and, next, a press of the same time, and Qt marks them as
        // repeats only when it has both in hand at once: such a press is a repeat all the same.
        const bool repeat = key.isAutoRepeat() || (!release && id == m_releasedKey && key.timestamp() != 0 &&
                                                   key.timestamp() == m_releasedAt);
        if (release) {
            m_releasedKey = id;
            m_releasedAt = key.timestamp();
        } else if (!repeat) {
            m_releasedKey = 0;
            m_owners[id] = window; // a fresh press, or the shortcut check ahead of it
            return false;
        }
        const auto it = m_owners.find(id);
        if (it == m_owners.end())
            return false; // pressed before the program had the keyboard
        // A window gone since is no longer the owner (its pointer is null).
        return it->second != window && window->windowType() != Qt::Popup;
    }
    void forget() { m_owners.clear(); }

private:
    // The key on the keyboard, whatever Shift makes of it meanwhile; Qt's key where the platform
    // gives no scan code.
    static quint64 keyId(const QKeyEvent& key)
    {
        return key.nativeScanCode() ? key.nativeScanCode() : (quint64(1) << 32) | quint32(key.key());
    }
    std::map<quint64, QPointer<QWidget>> m_owners;
    quint64 m_releasedKey = 0; // the key whose release was the last key event, if it was one
    quint64 m_releasedAt = 0;
};

class KeyTracker : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = macKeyCodeFor(key->key());
            if (type != QEvent::ShortcutOverride && code >= 0 && !key->isAutoRepeat()) {
                if (type == QEvent::KeyPress)
                    keysDown().insert(code);
                else
                    keysDown().erase(code);
            }
            if (m_owners.strays(watched, *key)) {
                // Taken here: no shortcut, widget or parent of it acts on it.
                key->accept();
                return true;
            }
        } else if (type == QEvent::ApplicationDeactivate) {
            keysDown().clear(); // releases that happen elsewhere never reach us
            m_owners.forget();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    KeyOwners m_owners;
};

class RealKeyState : public KeyState
{
public:
    bool keyDown(int macKeyCode) override { return keysDown().count(macKeyCode) > 0; }
    bool shiftDown() override { return mods() & Qt::ShiftModifier; }
    bool optionDown() override { return mods() & (Qt::AltModifier | Qt::MetaModifier); }
    bool commandDown() override { return mods() & Qt::ControlModifier; }
    bool controlDown() override { return mods() & Qt::ControlModifier; }

private:
    static Qt::KeyboardModifiers mods() { return QGuiApplication::queryKeyboardModifiers(); }
};

class RealWebOpener : public WebOpener
{
public:
    void open(const QString& address) override { QDesktopServices::openUrl(QUrl(address)); }
};

} // namespace

void useMessageBoxes()
{
    setRealMessages([]() -> std::unique_ptr<Messages> { return std::make_unique<MessageBoxes>(); });
}

Confirmation& confirmation()
{
    return seamSlot<Confirmation, RealConfirmation>().get();
}
FileDialogs& fileDialogs()
{
    return seamSlot<FileDialogs, RealFileDialogs>().get();
}
PrintService& printService()
{
    return seamSlot<PrintService, RealPrintService>().get();
}
KeyState& keyState()
{
    return seamSlot<KeyState, RealKeyState>().get();
}
WebOpener& webOpener()
{
    return seamSlot<WebOpener, RealWebOpener>().get();
}

void install(std::unique_ptr<Confirmation> seam)
{
    seamSlot<Confirmation, RealConfirmation>().seam = std::move(seam);
}
void install(std::unique_ptr<FileDialogs> seam)
{
    seamSlot<FileDialogs, RealFileDialogs>().seam = std::move(seam);
}
void install(std::unique_ptr<PrintService> seam)
{
    seamSlot<PrintService, RealPrintService>().seam = std::move(seam);
}
void install(std::unique_ptr<KeyState> seam)
{
    seamSlot<KeyState, RealKeyState>().seam = std::move(seam);
}
void install(std::unique_ptr<WebOpener> seam)
{
    seamSlot<WebOpener, RealWebOpener>().seam = std::move(seam);
}

void installKeyTracker()
{
    static KeyTracker* tracker = nullptr;
    if (!tracker && qApp) {
        tracker = new KeyTracker(qApp);
        qApp->installEventFilter(tracker);
    }
}

int macKeyCodeFor(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
        return mackey::Return;
    case Qt::Key_Tab:
        return mackey::Tab;
    case Qt::Key_Space:
        return mackey::Space;
    case Qt::Key_Backspace:
        return mackey::Delete;
    case Qt::Key_Escape:
        return mackey::Escape;
    case Qt::Key_Enter:
        return mackey::Enter;
    case Qt::Key_Help:
    case Qt::Key_F1:
        return mackey::Help;
    case Qt::Key_Home:
        return mackey::Home;
    case Qt::Key_PageUp:
        return mackey::PageUp;
    case Qt::Key_Delete:
        return mackey::ForwardDelete;
    case Qt::Key_End:
        return mackey::End;
    case Qt::Key_PageDown:
        return mackey::PageDown;
    case Qt::Key_Left:
        return mackey::Left;
    case Qt::Key_Right:
        return mackey::Right;
    case Qt::Key_Down:
        return mackey::Down;
    case Qt::Key_Up:
        return mackey::Up;
    default:
        return -1;
    }
}

bool isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

SaveAnswer askSaveInMessageBox(const QString& question, const QString& detail)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Selvane"), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, dialogOwner());
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(detail);
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Don't Save"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel); // and the close box
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::DontSave;
    default:
        return SaveAnswer::Cancel;
    }
}

} // namespace platform
