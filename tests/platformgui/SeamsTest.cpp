#include "PipeRescue.h"
#include "TestSupport.h"

#include "platformgui/Fonts.h"
#include "platformgui/Seams.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <sys/stat.h>

namespace {

struct KeyCase
{
    int qtKey;
    int macCode;
};

TEST(KeyState, QtKeysMapToMacKeyCodes)
{
    const KeyCase cases[] = {
        {Qt::Key_F1, 0x72},    {Qt::Key_Help, 0x72},      {Qt::Key_Home, 0x73},   {Qt::Key_PageUp, 0x74},
        {Qt::Key_End, 0x77},   {Qt::Key_PageDown, 0x79},  {Qt::Key_Escape, 0x35}, {Qt::Key_Return, 0x24},
        {Qt::Key_Enter, 0x4C}, {Qt::Key_Backspace, 0x33}, {Qt::Key_Delete, 0x75}, {Qt::Key_Left, 0x7B},
        {Qt::Key_Up, 0x7E},    {Qt::Key_A, -1},           {Qt::Key_F2, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::macKeyCodeFor(c.qtKey), c.macCode) << std::hex << c.qtKey;
}

// The real key state, fed by the tracker the test main installs on the application.
class RealKeyStateTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::install(std::unique_ptr<platform::KeyState>()); }
    void TearDown() override
    {
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QApplication::sendEvent(qApp, &deactivate);
    }
    void send(QEvent::Type type, int key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&m_widget, &event);
    }
    QWidget m_widget;
};

TEST_F(RealKeyStateTest, FollowsPressesAndReleases)
{
    const KeyCase cases[] = {
        {Qt::Key_F1, 0x72},  {Qt::Key_Help, 0x72},     {Qt::Key_Home, 0x73},   {Qt::Key_PageUp, 0x74},
        {Qt::Key_End, 0x77}, {Qt::Key_PageDown, 0x79}, {Qt::Key_Escape, 0x35},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(platform::keyState().keyDown(c.macCode)) << std::hex << c.macCode;
        send(QEvent::KeyPress, c.qtKey);
        EXPECT_TRUE(platform::keyState().keyDown(c.macCode)) << std::hex << c.macCode;
        send(QEvent::KeyRelease, c.qtKey);
        EXPECT_FALSE(platform::keyState().keyDown(c.macCode)) << std::hex << c.macCode;
    }
}

TEST_F(RealKeyStateTest, AHeldKeyStaysDownThroughAutoRepeatUntilReleased)
{
    send(QEvent::KeyPress, Qt::Key_PageDown);
    send(QEvent::KeyRelease, Qt::Key_PageDown, true);
    send(QEvent::KeyPress, Qt::Key_PageDown, true);
    EXPECT_TRUE(platform::keyState().keyDown(platform::mackey::PageDown));
    EXPECT_FALSE(platform::keyState().keyDown(platform::mackey::PageUp));
    send(QEvent::KeyRelease, Qt::Key_PageDown);
    EXPECT_FALSE(platform::keyState().keyDown(platform::mackey::PageDown));
}

TEST_F(RealKeyStateTest, LeavingTheApplicationForgetsKeysHeld)
{
    send(QEvent::KeyPress, Qt::Key_Home);
    send(QEvent::KeyPress, Qt::Key_End);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(platform::keyState().keyDown(platform::mackey::Home));
    EXPECT_FALSE(platform::keyState().keyDown(platform::mackey::End));
}

// Keys as the platform delivers them, through the window that has the keyboard: the shortcut check
// first, then the widget with the focus (or the pop-up open); a repeat is the keyboard's, of a key
// held down.
class HeldKeyTest : public ::testing::Test
{
protected:
    // The key presses that reach a widget.
    struct PressesSeen : QObject
    {
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::KeyPress;
            return false;
        }
        int count = 0;
    };

    HeldKeyTest()
    {
        under.setObjectName(QStringLiteral("under"));
        under.setGeometry(0, 0, 200, 100);
        field = new QLineEdit(&under);
        field->installEventFilter(&fieldPresses);
        auto* shortcut = new QAction(&under);
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        under.addAction(shortcut);
        QObject::connect(shortcut, &QAction::triggered, [this] { ++shortcuts; });
    }
    ~HeldKeyTest() override
    {
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QApplication::sendEvent(qApp, &deactivate);
    }
    static void key(QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers mods, bool repeat)
    {
        QString text; // what a letter or Escape types; nothing with Ctrl
        if (k >= Qt::Key_A && k <= Qt::Key_Z && mods == Qt::NoModifier)
            text = QString(QChar(k)).toLower();
        else if (k == Qt::Key_Escape)
            text = QStringLiteral("\x1b");
        qt_handleKeyEvent(QGuiApplication::focusWindow(), type, k, mods, text, repeat);
    }
    // A key event at a time of the X server's, as Qt gives it when it takes a repeat for a release
    // and a fresh press: to the pop-up open, or else to the widget with the focus.
    static void deliver(QEvent::Type type, Qt::Key k, quint64 time)
    {
        QKeyEvent event(type, k, Qt::NoModifier,
                        k == Qt::Key_Escape ? QStringLiteral("\x1b") : QString(QChar(k)).toLower());
        event.setTimestamp(time);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QWidget* to = QApplication::activePopupWidget();
        if (to && to->focusWidget())
            to = to->focusWidget();
        if (!to)
            to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        qApp->notify(to, &event);
    }
    static bool inFront(QWidget& w)
    {
        w.show();
        w.activateWindow();
        return QTest::qWaitFor([&] { return w.isActiveWindow() && QGuiApplication::focusWindow(); });
    }
    PressesSeen fieldPresses;
    QWidget under;
    QLineEdit* field;
    int shortcuts = 0;
};

// A key that closes a dialog on its press: Escape, which the dialog takes itself, and a shortcut of
// the dialog's. Held, its repeats and its release go to the window under the dialog once the dialog
// is gone: they reach neither that window's field nor its shortcut, while a key held there types.
TEST_F(HeldKeyTest, AKeyThatClosedADialogActsNoMoreInTheWindowUnderIt)
{
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } cases[] = {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_K, Qt::ControlModifier}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        field->setText(QStringLiteral("kept"));
        shortcuts = 0;
        fieldPresses.count = 0;
        ASSERT_TRUE(inFront(under));
        field->setFocus();
        QDialog dialog(&under);
        dialog.setGeometry(0, 0, 100, 50);
        auto* close = new QAction(&dialog);
        close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        dialog.addAction(close);
        QObject::connect(close, &QAction::triggered, &dialog, &QDialog::reject);
        ASSERT_TRUE(inFront(dialog));

        key(QEvent::KeyPress, c.key, c.mods, false);
        ASSERT_FALSE(dialog.isVisible());
        ASSERT_TRUE(inFront(under)); // as the desktop gives it the keyboard back
        for (int i = 0; i < 3; ++i) {
            key(QEvent::KeyRelease, c.key, c.mods, true);
            key(QEvent::KeyPress, c.key, c.mods, true);
        }
        key(QEvent::KeyRelease, c.key, c.mods, false);
        EXPECT_EQ(shortcuts, 0);
        EXPECT_EQ(fieldPresses.count, 0);
        EXPECT_EQ(field->text(), QStringLiteral("kept"));
    }
    // A key pressed and held in the window is the window's own, repeats and all.
    key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, false);
    key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, true);
    key(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, false);
    EXPECT_EQ(field->text(), QStringLiteral("keptxx"));
}

// X sends a repeat as a release and a press of one time, and Qt, when it does not have both in hand
// at once, gives them as a release and a fresh press. Escape held in a dialog that its press closed
// still reaches no field of the window under it; the next press, later, does.
TEST_F(HeldKeyTest, RepeatsQtTakesForPressesAreKnownByTheirTime)
{
    ASSERT_TRUE(inFront(under));
    field->setFocus();
    field->setText(QStringLiteral("kept"));
    QDialog dialog(&under);
    dialog.setGeometry(0, 0, 100, 50);
    ASSERT_TRUE(inFront(dialog));

    deliver(QEvent::KeyPress, Qt::Key_Escape, 1000);
    ASSERT_FALSE(dialog.isVisible());
    ASSERT_TRUE(inFront(under)); // as the desktop gives it the keyboard back
    ASSERT_TRUE(field->hasFocus());
    for (const quint64 time : {1660, 1700, 1740}) {
        deliver(QEvent::KeyRelease, Qt::Key_Escape, time);
        deliver(QEvent::KeyPress, Qt::Key_Escape, time);
    }
    deliver(QEvent::KeyRelease, Qt::Key_Escape, 1760);
    EXPECT_EQ(fieldPresses.count, 0);

    deliver(QEvent::KeyPress, Qt::Key_Escape, 2000);
    deliver(QEvent::KeyRelease, Qt::Key_Escape, 2050);
    EXPECT_EQ(fieldPresses.count, 1);
}

// A tool that types for the person gives its keys all at one time: a letter typed again after
// another is a press of its own, though its press and the release before it have the time of a
// repeat, and it goes to the field whether or not the letter before went to the field's
// completions.
TEST_F(HeldKeyTest, LettersTypedAtOneTimeAreEachAPress)
{
    auto* completer = new QCompleter(QStringList{QStringLiteral("xa"), QStringLiteral("xb")}, field);
    field->setCompleter(completer);
    ASSERT_TRUE(inFront(under));
    field->setFocus();
    deliver(QEvent::KeyPress, Qt::Key_X, 5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }));
    deliver(QEvent::KeyRelease, Qt::Key_X, 5000);
    for (const Qt::Key k : {Qt::Key_A, Qt::Key_Q, Qt::Key_A}) { // the first "a" to the completions
        deliver(QEvent::KeyPress, k, 5000);
        deliver(QEvent::KeyRelease, k, 5000);
    }
    EXPECT_EQ(field->text(), QStringLiteral("xaqa"));
}

// A letter held in a field goes on typing when the field's completions open over the window as it
// types: the pop-up takes the repeats and hands them to the field.
TEST_F(HeldKeyTest, AKeyHeldInAFieldGoesOnWhenItsCompletionsOpen)
{
    auto* completer = new QCompleter(QStringList{QStringLiteral("ra"), QStringLiteral("rb")}, field);
    field->setCompleter(completer);
    ASSERT_TRUE(inFront(under));
    field->setFocus();
    key(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }));
    key(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, true);
    key(QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier, false);
    EXPECT_EQ(field->text(), QStringLiteral("rr"));
}

TEST(Seams, ScopedTestSeamsPutTheRealOnesBack)
{
    {
        ScopedTestSeams seams;
        EXPECT_EQ(&platform::messages(), seams.messages);
        EXPECT_EQ(&platform::keyState(), seams.keyState);
        EXPECT_EQ(&platform::printService(), seams.printService);
    }
    EXPECT_EQ(dynamic_cast<TestMessages*>(&platform::messages()), nullptr);
    EXPECT_EQ(dynamic_cast<TestKeyState*>(&platform::keyState()), nullptr);
    EXPECT_EQ(dynamic_cast<TestPrintService*>(&platform::printService()), nullptr);
}

struct SetupCase
{
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    QMarginsF margins;
};

TEST(PageSetup, TheSetupTextGivesBackThePaperItWasMadeFrom)
{
    const SetupCase cases[] = {
        {QPageSize::A4, QPageLayout::Portrait, {20, 30, 40, 50}},
        {QPageSize::Letter, QPageLayout::Landscape, {12.5, 18, 12.5, 18}},
        {QPageSize::Legal, QPageLayout::Portrait, {36, 36, 36, 36}},
    };
    for (const auto& c : cases) {
        QPrinter made;
        made.setOutputFormat(QPrinter::PdfFormat);
        made.setPageLayout(QPageLayout(QPageSize(c.paper), c.orientation, c.margins, QPageLayout::Point));
        const QString text = platform::pageSetupOf(made);

        QPrinter read;
        read.setOutputFormat(QPrinter::PdfFormat);
        platform::applyPageSetup(read, text);
        const QPageLayout layout = read.pageLayout();
        EXPECT_EQ(layout.pageSize().id(), c.paper) << text.toStdString();
        EXPECT_EQ(layout.orientation(), c.orientation) << text.toStdString();
        EXPECT_EQ(layout.margins(QPageLayout::Point), c.margins) << text.toStdString();
        EXPECT_EQ(platform::pageSetupOf(read), text);
    }
}

TEST(PageSetup, ATextThatIsNoSetupLeavesThePrinterAsItIs)
{
    const char* texts[] = {"",
                           "test page setup",
                           "0;P;1;2;3",
                           "x;P;1;2;3;4",
                           "-1;P;1;2;3;4",
                           "9999;P;1;2;3;4",
                           "0;P;1;2;three;4"};
    for (const char* text : texts) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::B5), QPageLayout::Landscape,
                                          QMarginsF(7, 7, 7, 7), QPageLayout::Point));
        const QString before = platform::pageSetupOf(printer);
        platform::applyPageSetup(printer, QString::fromLatin1(text));
        EXPECT_EQ(platform::pageSetupOf(printer), before) << text;
    }
}

struct FontCase
{
    const char* original;
    const char* family;
};

TEST(PrintDialog, SuggestsAPdfFileNamedAfterThePrintoutInTheDocumentsFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    const struct
    {
        QString name;
        QString file; // empty: no suggestion
    } cases[] = {
        {QStringLiteral("Be Thou My Vision"), QStringLiteral("Be Thou My Vision.pdf")},
        {QStringLiteral("Rota"), QStringLiteral("Rota.pdf")},
        {QStringLiteral("AC/DC ") + QChar(0) + QStringLiteral("x"), QStringLiteral("AC-DC -x.pdf")},
        {QStringLiteral("../up"), QStringLiteral("..-up.pdf")}, // stays in its folder
        {QStringLiteral(".."), QString()},
        {QStringLiteral("."), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        const QString path = platform::suggestedPdfFile(c.name);
        if (c.file.isEmpty()) {
            EXPECT_TRUE(path.isEmpty()) << c.name.toStdString();
            continue;
        }
        EXPECT_EQ(path, QDir(folder).filePath(c.file));
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    }
}

TEST(PrintDialog, ItsFileFieldTakesTheSuggestionOnceShown)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Rota"));
    QPrintDialog dialog(&printer);
    platform::suggestPdfFile(dialog, QStringLiteral("/home/someone/Documents/Rota.pdf"));
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("/home/someone/Documents/Rota.pdf"));
    dialog.hide();
}

// The print dialog takes as its PDF file only a regular file or a new name. A pipe (which Qt's own
// check of the file would open and wait on for ever), a device or a folder is refused with a
// message naming it, before that check, and the dialog stays for another name.
class PrintDialogTest : public AppTest
{
};

TEST_F(PrintDialogTest, ItRefusesAnOutputFileThatIsNoFileAndStaysOpen)
{
    const QString pipe = appPath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.pdf")));
    const PipeRescue rescue(pipe);
    const std::pair<QString, const char*> cases[] = {
        {pipe, "a pipe"},
        {QStringLiteral("/dev/null"), "a device"},
        {appPath(QStringLiteral("folder.pdf")), "a folder"},
        {appPath(QStringLiteral("new.pdf")), nullptr},
    };
    for (const auto& [file, what] : cases) {
        SCOPED_TRACE(file.toStdString());
        seams.messages->shown.clear();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(appPath(QStringLiteral("suggested.pdf")));
        platform::PrintDialog dialog(&printer, nullptr);
        dialog.show();
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled());
        field->setText(file);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Ok)->click();
        if (what) {
            EXPECT_EQ(seams.messages->shown,
                      QStringList{QStringLiteral("\"%1\" is %2: a printout can only be written to a file.\n"
                                                 "Please choose a different file name.")
                                      .arg(file, QLatin1String(what))});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(seams.messages->shown.isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(printer.outputFileName(), file);
        }
        dialog.hide();
    }
    EXPECT_FALSE(rescue.rescued()) << "the dialog opened the pipe";
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Fonts, OriginalNamesMapToTheFontsThisSystemHas)
{
    const FontCase cases[] = {
        {"Times", "Liberation Serif"},          {"times", "Liberation Serif"},
        {"Times CE", "Liberation Serif"},       {"Courier", "Liberation Mono"},
        {"courier", "Liberation Mono"},         {"Andale Mono", "Liberation Mono"},
        {"Geneva", "Liberation Sans"},          {"Helvetica", "Liberation Sans"},
        {"Some Other Font", "Some Other Font"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::fonts::family(QString::fromLatin1(c.original)), QString::fromLatin1(c.family))
            << c.original;
    EXPECT_EQ(platform::fonts::family(QStringLiteral("System")), QApplication::font().family());

    const QFont f = platform::fonts::widgetFont(QStringLiteral("Geneva"), 14, true);
    EXPECT_EQ(f.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(f.pixelSize(), 14);
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(f.italic());
}

} // namespace
