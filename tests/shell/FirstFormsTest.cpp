/*
 * Exercises three forms through their singletons: the print preview window, the members window's
 * address field and the projector desk's font slider. The fixture's helpers fill the shared song
 * table in SVmodule, fetch child controls by the names the forms give them, and imitate a person's
 * drag and drop by sending enter and drop events to the address field's viewport. The preview
 * tests set SVmodule::current, the song count and the editor text before each onActivate call,
 * because the tests expect a song to be loaded only when the editor is empty and the index is in
 * range. Silence towards the user is checked through seams.messages.
 */
#include "ShellTest.h"

#include "platform/Files.h"
#include "printing/pwindow.h"
#include "projector/Pjwindow.h"
#include "shell/TextLimits.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QUrl>

namespace {

// Carriage return, the line separator the song table stores; the editor shows each one as a
// newline, so expectations use CR for stored values and "\n" for editor text.
const QString CR(QChar(13));

class FirstFormsTest : public ShellTest
{
protected:
    // A library of three songs, each with its words and chord version.
    static void threeSongs()
    {
        using namespace SVmodule;
        // The second argument is the last song index, as the loop over i <= libraryUbound in a
        // later test relies on, so 2 gives song columns 0, 1 and 2.
        lyrics.redim(17, 2);
        // songs acts as the last loadable index rather than a count: with songs at 2, current 2
        // loads "Come thou fount", while current 3 loads nothing.
        songs = 2;
        // The first song has an inner CR that must become a newline; the second ends in a CR, to
        // show that a trailing line end survives the load.
        const QStringList words{QStringLiteral("Amazing grace") + CR + QStringLiteral("how sweet"),
                                QStringLiteral("Be thou my vision") + CR, QStringLiteral("Come thou fount")};
        for (int i = 0; i < 3; ++i) {
            lyrics(fWords, i) = words[i];
            // The %1 makes each chord version differ, so a load from the wrong song or the wrong
            // field would show.
            lyrics(fChords, i) = QStringLiteral("G   C") + CR + QStringLiteral("chords %1").arg(i);
        }
    }

    static QWidget* frame(pwindow& p) { return p.control<QGroupBox>(QStringLiteral("GroupBox1")); }
    static QWidget* page(pwindow& p) { return p.control<QWidget>(QStringLiteral("Canvas1")); }
    static QString editor(pwindow& p)
    {
        return p.control<QPlainTextEdit>(QStringLiteral("EditField1"))->toPlainText();
    }

    static QPlainTextEdit* address()
    {
        return personelwindow::get().control<QPlainTextEdit>(QStringLiteral("address"));
    }

    // Drags the files over the address field and lets go, as a person would. Returns whether the
    // field took the drag.
    static bool dropOnAddress(const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        // The drag events go to the viewport because a QPlainTextEdit handles drag and drop
        // through its viewport, not through itself.
        QWidget* target = address()->viewport();
        // The enter event must come first: a text edit normally refuses a drop it did not accept
        // on entering.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // Acceptance is read from the enter event, so false means the field refused the drag
        // before the drop was tried; the drop is sent either way.
        return enter.isAccepted();
    }
};

// --- Print preview ------------------------------------------------------------------------------

TEST_F(FirstFormsTest, ThePreviewPageTakesThePapersHeightOnEveryActivation)
{
    pwindow& p = pwindow::get();
    ASSERT_NE(frame(p), nullptr);
    ASSERT_NE(page(p), nullptr);
    EXPECT_EQ(static_cast<QGroupBox*>(frame(p))->title(),
              QStringLiteral("It will look something like this!"));
    EXPECT_EQ(page(p)->parentWidget(), frame(p)->parentWidget()); // placed in the window, beside its frame

    struct Case
    {
        bool letter;
        int frameHeight;
        int pageHeight;
    };
    // The letter paper case runs again after the other paper, so geometry left over from the
    // previous activation cannot pass: each activation must recompute the sizes from the checked
    // radio button.
    for (const Case& c : {Case{true, 409, 383}, Case{false, 422, 400}, Case{true, 409, 383}}) {
        (c.letter ? p.usabutt : p.ukbutt)->setChecked(true);
        p.onActivate();
        EXPECT_EQ(frame(p)->geometry(), QRect(12, 13, 255, c.frameHeight)) << c.letter;
        EXPECT_EQ(page(p)->geometry(), QRect(17, 32, 245, c.pageHeight)) << c.letter;
    }
}

TEST_F(FirstFormsTest, ActivationLoadsTheCurrentSongIntoAnEmptyEditor)
{
    threeSongs();
    SVmodule::current = 1;
    pwindow& p = pwindow::get();
    p.onActivate();
    // Loading converts the CR to a newline in the editor, while the table record still keeps its
    // CR, as the next line checks.
    EXPECT_EQ(editor(p), QStringLiteral("Be thou my vision\n")); // the words exactly as stored
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fWords, 1), QStringLiteral("Be thou my vision") + CR);

    SVmodule::current = 0;
    // Cleared first, because activation leaves an editor that already holds text alone, as the
    // next test shows.
    p.EditField1->clear();
    p.onActivate();
    EXPECT_EQ(editor(p), QStringLiteral("Amazing grace\nhow sweet"));
}

TEST_F(FirstFormsTest, TextInTheEditorSurvivesAnActivation)
{
    threeSongs();
    pwindow& p = pwindow::get();
    p.onActivate();
    p.EditField1->setPlainText(QStringLiteral("typed before a print dialog"));
    SVmodule::current = 2;
    p.onActivate();
    EXPECT_EQ(editor(p), QStringLiteral("typed before a print dialog"));
}

TEST_F(FirstFormsTest, ActivationLoadsNothingWhenNoSongIsCurrent)
{
    struct Case
    {
        const char* what;
        float songs;
        int libraryUbound;
        int current;
    };
    // The last case has a song count within range but a table whose last index is 2, so the index
    // must also be checked against the table itself.
    const Case cases[] = {
        {"empty library", -1, -1, 0},
        {"beyond the last song", 2, 2, 3},
        {"below the first song", 2, 2, -1},
        {"counter beyond the table", 5, 2, 4},
    };
    for (const Case& c : cases) {
        SVmodule::lyrics.redim(17, c.libraryUbound);
        for (int i = 0; i <= c.libraryUbound; ++i)
            SVmodule::lyrics(SVmodule::fWords, i) = QStringLiteral("words");
        SVmodule::songs = c.songs;
        SVmodule::current = c.current;
        pwindow& p = pwindow::get();
        p.onActivate();
        EXPECT_TRUE(editor(p).isEmpty()) << c.what;
        // An index out of range is silent: no message is shown for any of these cases.
        EXPECT_TRUE(seams.messages->shown.isEmpty()) << c.what;
    }
}

TEST_F(FirstFormsTest, CloseEmptiesTheEditorSoTheNextShowingLoadsAfresh)
{
    threeSongs();
    pwindow& p = pwindow::get();
    // Shown first, so that isVisible() turning false shows the close button hid the window.
    p.show();
    p.onActivate();
    p.EditField1->setPlainText(QStringLiteral("edits not kept"));
    click(p.control<QPushButton>(QStringLiteral("closeButt")));
    // Closing discards the typed text, so the later activation with current 2 finds an empty
    // editor and loads the third song.
    EXPECT_TRUE(editor(p).isEmpty());
    EXPECT_FALSE(p.isVisible());

    SVmodule::current = 2;
    p.onActivate();
    EXPECT_EQ(editor(p), QStringLiteral("Come thou fount"));
}

TEST_F(FirstFormsTest, TheEditorTextOfEachMode)
{
    using namespace SVmodule;
    struct Case
    {
        QString stored;
        QString chordsShown; // the record keeps what is stored
    };
    // In chords mode previewText adds one CR only when the text does not already end in one, and
    // an empty record gives a single CR; in words mode the stored text comes back unchanged.
    const Case cases[] = {
        {QStringLiteral("G") + CR + QStringLiteral("Grace"),
         QStringLiteral("G") + CR + QStringLiteral("Grace") + CR},
        {QStringLiteral("G") + CR + QStringLiteral("Grace") + CR,
         QStringLiteral("G") + CR + QStringLiteral("Grace") + CR},
        {QStringLiteral("G") + CR + CR, QStringLiteral("G") + CR + CR},
        {QString(), CR},
    };
    for (const Case& c : cases) {
        lyrics(fChords, 0) = c.stored;
        lyrics(fWords, 0) = c.stored;
        EXPECT_EQ(previewText(0, true), c.chordsShown);
        EXPECT_EQ(previewText(0, false), c.stored);
        // previewText works on a copy: the table record is never given the added CR.
        EXPECT_EQ(lyrics(fChords, 0), c.stored);
    }
}

// --- Members: the address field takes dropped text files ----------------------------------------

TEST_F(FirstFormsTest, ADroppedTextFileIsAppendedToTheAddress)
{
    // CRLF and LF line ends, and a Mac Roman byte (0x8E: e acute) from an old Mac file.
    writeFile(QStringLiteral("home.nfo"), QByteArray("12 High Street\r\nLeeds\nCaf\x8E Row"));
    // The existing text ends in a newline and the file's text follows it directly, with no
    // separator added.
    address()->setPlainText(QStringLiteral("Flat 2\n"));
    EXPECT_TRUE(dropOnAddress({appPath(QStringLiteral("home.nfo"))}));
    // The CRLF and the bare LF both come out as one newline each.
    EXPECT_EQ(address()->toPlainText(), QStringLiteral("Flat 2\n12 High Street\nLeeds\nCaf\u00e9 Row"));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(FirstFormsTest, ADropCanTakeTheAddressPastItsTypingLimit)
{
    writeFile(QStringLiteral("readme"), QByteArray(100, 'b'));
    auto* field = static_cast<LimitedPlainTextEdit*>(address());
    // The field limits typing to 255 characters, but a drop is not held to it: 250 plus 100 gives
    // 350 characters.
    ASSERT_EQ(field->maxChars(), 255);
    field->setPlainText(QString(250, QLatin1Char('a')));
    EXPECT_TRUE(dropOnAddress({appPath(QStringLiteral("readme"))}));
    EXPECT_EQ(field->toPlainText(), QString(250, QLatin1Char('a')) + QString(100, QLatin1Char('b')));
}

TEST_F(FirstFormsTest, OnlyReadablePlainTextDocumentsAreTakenByTheAddress)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.nfo"));
    // One byte over files::kMaxDropBytes, so a file is refused as soon as it passes the limit.
    writeFile(QStringLiteral("big.nfo"), QByteArray(int(files::kMaxDropBytes) + 1, 'x'));
    writeFile(QStringLiteral("members.lst"), QByteArray("binary"));
    writeFile(QStringLiteral("notes.txt"), QByteArray("text"));
    writeFile(QStringLiteral("NOTES.NFO"), QByteArray("shouted"));
    writeFile(QStringLiteral("list.1st"), QByteArray("first"));

    struct Case
    {
        QStringList names;
        QString appended; // empty: refused
    };
    // A folder with an accepted extension is refused. The extension check ignores case
    // ("NOTES.NFO"), and ".1st" is taken while ".lst" and ".txt" are not. In a mixed drop, only
    // the files that qualify are appended, and the drag as a whole is still accepted.
    const Case cases[] = {
        {{QStringLiteral("folder.nfo")}, {}},
        {{QStringLiteral("big.nfo")}, {}},
        {{QStringLiteral("members.lst")}, {}},
        {{QStringLiteral("notes.txt")}, {}},
        {{QStringLiteral("missing.nfo")}, {}},
        {{QStringLiteral("NOTES.NFO")}, QStringLiteral("shouted")},
        {{QStringLiteral("list.1st")}, QStringLiteral("first")},
        {{QStringLiteral("members.lst"), QStringLiteral("list.1st")}, QStringLiteral("first")},
    };
    for (const Case& c : cases) {
        QStringList paths;
        for (const QString& name : c.names)
            paths.append(appPath(name));
        address()->setPlainText(QStringLiteral("Old Road"));
        // A refused drag must also leave the existing text exactly as it was.
        EXPECT_EQ(dropOnAddress(paths), !c.appended.isEmpty()) << c.names.join(' ').toStdString();
        EXPECT_EQ(address()->toPlainText(), QStringLiteral("Old Road") + c.appended)
            << c.names.join(' ').toStdString();
    }
    // Refusals are silent: no case shows a message.
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

// --- Projector desk -----------------------------------------------------------------------------

TEST_F(FirstFormsTest, TheFontSizeLabelFollowsTheSlider)
{
    Pjwindow& desk = Pjwindow::get();
    auto* label = desk.control<QLabel>(QStringLiteral("fontsizetext"));
    auto* slider = desk.control<QSlider>(QStringLiteral("Slider1"));
    // The label reads "Font size:" followed by the slider value with no space, starting at 30.
    EXPECT_EQ(label->text(), QStringLiteral("Font size:30"));
    slider->setValue(45);
    EXPECT_EQ(label->text(), QStringLiteral("Font size:45"));
    // A step taken through a slider action updates the label as well, not only a direct setValue.
    slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(label->text(), QStringLiteral("Font size:44"));
}

} // namespace
