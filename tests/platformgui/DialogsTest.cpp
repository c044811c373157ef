/*
 * Opens each of the program's dialogs for real over a shown window, checks it while it is up, then
 * cancels it from a timer so no case waits for a person. The fixture registers one file type and
 * shows the window "asker" in its constructor. whileUp drives each case: a 10 ms timer polls for
 * the active modal dialog from inside the modal loop that the case's call starts, hands it to a
 * check once, and rejects it so the call returns. One test checks that every dialog belongs to the
 * asking window, the other that file dialogs build their filter from the registered type and match
 * file names whatever their letter case.
 */
#include "TestSupport.h"

#include "platform/FileTypes.h"
#include "platformgui/Graphics.h"
#include "platformgui/Seams.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

// The real dialogs, looked at while they are up and then cancelled, so that nothing waits for a
// person.
class DialogsTest : public AppTest
{
protected:
    DialogsTest()
    {
        // A file type as the program registers its own, for the file dialogs to filter by.
        platform::FileTypes::registerType({QStringLiteral("selvaneBin"), QStringLiteral(".lst;.Rta;.svd"),
                                           QStringLiteral("BINA"), QStringLiteral("sVNe"),
                                           QStringLiteral("Selvane files")});
        // The three services whose dialogs the cases open are each installed from an empty pointer
        // here, before the window is shown and before any case runs.
        platform::install(std::unique_ptr<platform::Messages>());
        platform::install(std::unique_ptr<platform::FileDialogs>());
        platform::install(std::unique_ptr<platform::PrintService>());
        asker.setObjectName(QStringLiteral("asker"));
        asker.resize(300, 200);
        asker.show();
        asker.activateWindow();
        // expectOverAsker requires every dialog to take this window as its parent, so the window
        // must be active before any case asks.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&asker));
        platform::noteWindowInFront(&asker); // as the window base does: the desktop may be slow to bring it
                                             // back to the front after a dialog
    }

    // Clears the registered type so it does not carry over into the next test.
    ~DialogsTest() override { platform::FileTypes::clear(); }

    // Runs `ask`, which opens a modal dialog; `look` sees the dialog once it is up, and then the
    // dialog is cancelled.
    void whileUp(const std::function<void()>& ask, const std::function<void(QDialog&)>& look)
    {
        // Set once the check has run; if the call returns without a dialog ever being seen, the
        // expectation at the end fails.
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        // The timer fires inside the modal loop that ask() runs, which is the only time the dialog
        // can be seen.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Ticks before the dialog is shown, with no modal widget or a non-dialog one, or after
            // the check has run are ignored, so look sees one dialog once.
            if (seen || !dialog || !dialog->isVisible())
                return;
            seen = true;
            look(*dialog);
            // Rejecting ends the modal loop, so ask() returns, and the timer, local to this call,
            // stops with it.
            dialog->reject();
        });
        poll.start();
        ask();
        EXPECT_TRUE(seen);
    }

    // The dialog opens over the window that asked and belongs to it.
    void expectOverAsker(const QDialog& dialog)
    {
        // The parent is checked both as a widget and as a window: the transient parent is the
        // window-system link that keeps the dialog over the asker.
        EXPECT_EQ(dialog.parentWidget(), &asker) << dialog.metaObject()->className();
        // ASSERT ends only this method, skipping the transient-parent check when there is no
        // window handle.
        ASSERT_NE(dialog.windowHandle(), nullptr);
        EXPECT_EQ(dialog.windowHandle()->transientParent(), asker.windowHandle())
            << dialog.metaObject()->className();
    }

    QWidget asker;
};

struct DialogCase
{
    const char* name;
    std::function<void()> ask;
};

} // namespace

TEST_F(DialogsTest, EveryDialogOpensOverTheWindowThatAsked)
{
    // Results are thrown away because each dialog is cancelled and only its placing is checked;
    // page setup needs a string it can change.
    const DialogCase cases[] = {
        {"message", [] { platform::messages().show(QStringLiteral("Sorry, can't find the printer.")); }},
        {"stop box", [] { (void)platform::messages().stopOkCancel(QStringLiteral("Stop?")); }},
        {"open", [] { (void)platform::fileDialogs().openFile(QStringLiteral("selvaneBin")); }},
        {"save",
         [] {
             (void)platform::fileDialogs().saveFile(QStringLiteral("Easter"), QStringLiteral("selvaneBin"),
                                                    {}, QStringLiteral(".lst"));
         }},
        {"export", [] { (void)platform::fileDialogs().saveFile(QStringLiteral("Shine.txt")); }},
        {"folder", [] { (void)platform::fileDialogs().chooseFolder(); }},
        {"print", [] { (void)platform::printService().printDialog(); }},
        {"page setup",
         [] {
             QString settings;
             (void)platform::printService().pageSetup(settings);
         }},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        whileUp(c.ask, [this](QDialog& dialog) { expectOverAsker(dialog); });
    }
}

// The filter shows the registered description with the extensions as patterns. The open dialog
// lists all of ".lst;.Rta;.svd" though it asks for "SelvaneBin" against the registered
// "selvaneBin", and a save narrows the filter to the one extension given. In the listing,
// "EASTER.LST" and "members.SVD" pass as *.lst and *.svd, while "notes.txt" and "Sunday.1st",
// which has a digit one, never do.
TEST_F(DialogsTest, FileDialogsNameTheirFilesPlainlyAndIgnoreLetterCase)
{
    struct Case
    {
        const char* name;
        std::function<void()> ask;
        QString filter;
        QStringList listed;
    };
    QTemporaryDir folder;
    for (const char* file :
         {"Sunday.lst", "EASTER.LST", "March.Rta", "members.SVD", "notes.txt", "Sunday.1st"}) {
        // Each file is created empty by opening it for writing, and closed when f goes out of
        // scope.
        QFile f(QDir(folder.path()).filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const Case cases[] = {
        {"open",
         [] { (void)platform::fileDialogs().openFile(QStringLiteral("SelvaneBin")); },
         QStringLiteral("Selvane files (*.lst *.Rta *.svd)"),
         {"EASTER.LST", "March.Rta", "Sunday.lst", "members.SVD"}},
        {"save a meeting list",
         [] {
             (void)platform::fileDialogs().saveFile(QStringLiteral("Easter"), QStringLiteral("selvaneBin"),
                                                    {}, QStringLiteral(".lst"));
         },
         QStringLiteral("Selvane files (*.lst)"),
         {"EASTER.LST", "Sunday.lst"}},
        {"save a rota",
         [] {
             (void)platform::fileDialogs().saveFile(QStringLiteral("May"), QStringLiteral("selvaneBin"), {},
                                                    QStringLiteral(".Rta"));
         },
         QStringLiteral("Selvane files (*.Rta)"),
         {"March.Rta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        whileUp(c.ask, [&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->nameFilters(), QStringList{c.filter});
            // Points the dialog at the prepared folder, so its model lists the files there.
            files->setDirectory(folder.path());
            // The file dialog keeps its listing in a QFileSystemModel child; its rows under the
            // folder are the entries the filter lets through.
            auto* model = files->findChild<QFileSystemModel*>();
            ASSERT_NE(model, nullptr);
            const QModelIndex root = model->index(folder.path());
            // Sorted, so the comparison does not depend on the order in which the model fills its
            // rows.
            const auto listed = [&] {
                QStringList names;
                for (int row = 0; row < model->rowCount(root); ++row)
                    names.append(model->index(row, 0, root).data().toString());
                names.sort();
                return names;
            };
            // The model reads the folder in the background, so the listing is polled for up to 5
            // s; on failure, the last listing is printed.
            EXPECT_TRUE(QTest::qWaitFor([&] { return listed() == c.listed; }, 5000))
                << listed().join(' ').toStdString();
        });
    }
}
