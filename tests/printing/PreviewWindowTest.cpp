#include "WindowTest.h"

#include "printing/PrintServices.h"
#include "printing/pwindow.h"
#include "store/SVmodule.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString CR(QChar(13));

class PreviewWindowTest : public WindowTest
{
protected:
    // A library of three songs, each with its words and chord version.
    static void threeSongs()
    {
        using namespace SVmodule;
        lyrics.redim(17, 2);
        songs = 2;
        const QStringList words{QStringLiteral("Amazing grace") + CR + QStringLiteral("how sweet"),
                                QStringLiteral("Be thou my vision") + CR, QStringLiteral("Come thou fount")};
        for (int i = 0; i < 3; ++i) {
            lyrics(fWords, i) = words[i];
            lyrics(fChords, i) = QStringLiteral("G   C") + CR + QStringLiteral("chords %1").arg(i);
        }
    }

    static QWidget* frame(pwindow& p) { return p.control<QGroupBox>(QStringLiteral("GroupBox1")); }
    static QWidget* page(pwindow& p) { return p.control<QWidget>(QStringLiteral("Canvas1")); }
    static QString editor(pwindow& p)
    {
        return p.control<QPlainTextEdit>(QStringLiteral("EditField1"))->toPlainText();
    }
};

} // namespace

TEST_F(PreviewWindowTest, ThePreviewPageTakesThePapersHeightOnEveryActivation)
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
    for (const Case& c : {Case{true, 409, 383}, Case{false, 422, 400}, Case{true, 409, 383}}) {
        (c.letter ? p.usabutt : p.ukbutt)->setChecked(true);
        p.onActivate();
        EXPECT_EQ(frame(p)->geometry(), QRect(12, 13, 255, c.frameHeight)) << c.letter;
        EXPECT_EQ(page(p)->geometry(), QRect(17, 32, 245, c.pageHeight)) << c.letter;
    }
}

TEST_F(PreviewWindowTest, ActivationLoadsTheCurrentSongIntoAnEmptyEditor)
{
    threeSongs();
    SVmodule::current = 1;
    pwindow& p = pwindow::get();
    p.onActivate();
    EXPECT_EQ(editor(p), QStringLiteral("Be thou my vision\n")); // the words exactly as stored
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fWords, 1), QStringLiteral("Be thou my vision") + CR);

    SVmodule::current = 0;
    p.EditField1->clear();
    p.onActivate();
    EXPECT_EQ(editor(p), QStringLiteral("Amazing grace\nhow sweet"));
}

TEST_F(PreviewWindowTest, TextInTheEditorSurvivesAnActivation)
{
    threeSongs();
    pwindow& p = pwindow::get();
    p.onActivate();
    p.EditField1->setPlainText(QStringLiteral("typed before a print dialog"));
    SVmodule::current = 2;
    p.onActivate();
    EXPECT_EQ(editor(p), QStringLiteral("typed before a print dialog"));
}

TEST_F(PreviewWindowTest, ActivationLoadsNothingWhenNoSongIsCurrent)
{
    struct Case
    {
        const char* what;
        float songs;
        int libraryUbound;
        int current;
    };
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
        EXPECT_TRUE(seams.messages->shown.isEmpty()) << c.what;
    }
}

TEST_F(PreviewWindowTest, CloseEmptiesTheEditorSoTheNextShowingLoadsAfresh)
{
    threeSongs();
    pwindow& p = pwindow::get();
    p.show();
    p.onActivate();
    p.EditField1->setPlainText(QStringLiteral("edits not kept"));
    click(p.control<QPushButton>(QStringLiteral("closeButt")));
    EXPECT_TRUE(editor(p).isEmpty());
    EXPECT_FALSE(p.isVisible());

    SVmodule::current = 2;
    p.onActivate();
    EXPECT_EQ(editor(p), QStringLiteral("Come thou fount"));
}

TEST_F(PreviewWindowTest, TheEditorTextOfEachMode)
{
    using namespace SVmodule;
    struct Case
    {
        QString stored;
        QString chordsShown; // the record keeps what is stored
    };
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
        EXPECT_EQ(lyrics(fChords, 0), c.stored);
    }
}

TEST_F(PreviewWindowTest, ThePrintPreviewAsBuilt)
{
    pwindow& p = pwindow::get();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Print Preview - Selvane"));
    EXPECT_EQ(p.ukbutt->text(), QStringLiteral("UK A4"));
    EXPECT_EQ(p.usabutt->text(), QStringLiteral("USA letter"));
    EXPECT_TRUE(p.ukbutt->isChecked());
    p.usabutt->setChecked(true);
    EXPECT_FALSE(p.ukbutt->isChecked()); // one radio group
    EXPECT_EQ(p.y(), 100);
    p.show();
    p.EditField1->setPlainText(QStringLiteral("words"));
    click(p.closeButt);
    EXPECT_TRUE(p.EditField1->toPlainText().isEmpty());
    EXPECT_FALSE(p.isVisible());
}

TEST_F(PreviewWindowTest, ThePaperChosenIsReadAfreshAndNeverMakesThePreview)
{
    EXPECT_EQ(printing::chosenPaper(), Paper::A4);
    EXPECT_FALSE(pwindow::exists());
    pwindow& p = pwindow::get();
    p.usabutt->setChecked(true);
    EXPECT_EQ(printing::chosenPaper(), Paper::Letter);
    p.ukbutt->setChecked(true);
    EXPECT_EQ(printing::chosenPaper(), Paper::A4);
}
