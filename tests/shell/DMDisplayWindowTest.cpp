/*
 * Tests the help viewer, DMDisplayWindow, which reads a topic list and topic files from the
 * svne.dmfd folder in the application folder and shows the chosen topic's text, with its .dmgr
 * picture to the left when there is one. Each test starts from a fresh copy of the help fixture
 * and with no viewer, because SetUp and TearDown destroy the window kept by WindowAccessor;
 * viewer() builds it on first use, so any file written before that call is what it reads. Other
 * tests cover unusual or unsafe files, hiding versus closing, placement, printing through a
 * recording print seam, and that the help folder is never written.
 */
#include "shell/DMDisplayWindow.h"
#include "platform/AppFolder.h"
#include "platformgui/Graphics.h"

#include "WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Copies a folder tree, recursing into subfolders and including hidden items; an ASSERT inside a
// void function returns only from this call, so a failed copy marks the test failed while the
// caller goes on.
void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& info :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(info.fileName());
        if (info.isDir())
            copyFolder(info.filePath(), target);
        else
            ASSERT_TRUE(QFile::copy(info.filePath(), target)) << target.toStdString();
    }
}

// Every item of a folder with what could show that it was written to.
QStringList snapshot(const QString& folder)
{
    QStringList out;
    // Hidden and System items are included so that a stray file the viewer might create shows up
    // too.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Each entry records the relative path, size, modification time in milliseconds and
        // permission bits, so a file that was written or had its permissions changed no longer
        // matches; sorting afterwards makes the list independent of iteration order.
        out.append(QStringLiteral("%1 %2 %3 %4")
                       .arg(QDir(folder).relativeFilePath(info.filePath()))
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch())
                       .arg(int(info.permissions())));
    }
    out.sort();
    return out;
}

class HelpViewerTest : public AppTest
{
protected:
    void SetUp() override
    {
        // Any viewer left from an earlier test is destroyed first, so the next viewer() call
        // builds one that reads this test's freshly copied folder.
        shell::WindowAccessor<shell::DMDisplayWindow>::destroy();
        copyFolder(fixturePath(QStringLiteral("help/svne.dmfd")), helpPath());
    }
    void TearDown() override { shell::WindowAccessor<shell::DMDisplayWindow>::destroy(); }

    QString helpPath(const QString& name = {}) const
    {
        // With no name this gives the folder itself; otherwise the item inside it, e.g. "Topic
        // List" gives the folder's path followed by /Topic List.
        const QString folder = appPath(QStringLiteral("svne.dmfd"));
        return name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
    }
    void writeHelp(const QString& name, const QByteArray& bytes) const
    {
        writeFile(QStringLiteral("svne.dmfd/") + name, bytes);
    }

    shell::DMDisplayWindow& viewer() { return shell::DMDisplayWindow::get(); }
    QStringList topics() { return menuRows(viewer().PopupMenu1()); }
    // As a person choosing the row from the popup.
    void choose(const QString& topic)
    {
        // A failed ASSERT here stops only choose, not the test, when the topic is not a row.
        const int row = viewer().PopupMenu1()->findText(topic);
        ASSERT_GE(row, 0) << topic.toStdString();
        viewer().PopupMenu1()->setCurrentIndex(row);
    }
    void press(QWidget* target, int key, const QString& text = {})
    {
        // The press and release go straight to the widget through sendEvent, so no focus or shown
        // window is needed; text carries the typed character, e.g. QChar(27) for Escape.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
    }
};

TEST_F(HelpViewerTest, OpensOnTheFirstTopicOfTheTopicList)
{
    shell::DMDisplayWindow& w = viewer();
    EXPECT_EQ(w.objectName(), QStringLiteral("DMDisplayWindow"));
    EXPECT_EQ(w.projectFolder(), helpPath());
    // The rows are the topic list's lines as written, including names that point outside the
    // folder; these are listed but load nothing, as
    // TopicNamesThatWouldReadOutsideTheHelpFolderShowNothing checks.
    EXPECT_EQ(topics(), (QStringList{QStringLiteral("Welcome"), QStringLiteral("With Picture"),
                                     QStringLiteral("Missing Topic"), QStringLiteral("../outside"),
                                     QStringLiteral("sub/inner"), QStringLiteral("."), QStringLiteral(".."),
                                     QStringLiteral("Rich"), QStringLiteral("Old Rtf")}));
    EXPECT_EQ(w.PopupMenu1()->currentIndex(), 0);
    EXPECT_EQ(shownText(viewer().EditField1()),
              QStringLiteral("Welcome to the test help.\nA second line.\n"));
    // Without a picture the text starts at x 15 and takes the whole width.
    EXPECT_EQ(w.EditField1()->geometry(), QRect(15, 40, 540, 307));
    EXPECT_FALSE(w.Canvas2()->isVisibleTo(&w));
    EXPECT_TRUE(w.EditField1()->isReadOnly());
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(HelpViewerTest, ATopicWithAPictureShowsItLeftOfTheText)
{
    shell::DMDisplayWindow& w = viewer();
    choose(QStringLiteral("With Picture"));
    EXPECT_EQ(shownText(viewer().EditField1()), QStringLiteral("A topic with a picture beside it.\n"));
    EXPECT_EQ(w.thePicture().size(), QSize(4, 6));
    EXPECT_EQ(w.destW(), 4);
    EXPECT_EQ(w.destH(), 6);
    EXPECT_TRUE(w.Canvas2()->isVisibleTo(&w));
    // The canvas is exactly the picture's 4 by 6 size at x 13, while the text moves to x 230, the
    // same x it keeps for a damaged picture and for a shrunk wide one.
    EXPECT_EQ(w.Canvas2()->geometry(), QRect(13, 40, 4, 6));
    EXPECT_EQ(w.EditField1()->geometry(), QRect(230, 40, 325, 307));

    // Back to a topic without one: the text takes the whole width again.
    choose(QStringLiteral("Welcome"));
    EXPECT_FALSE(w.Canvas2()->isVisibleTo(&w));
    EXPECT_EQ(w.EditField1()->geometry(), QRect(15, 40, 540, 307));
}

TEST_F(HelpViewerTest, ALargePictureIsShrunkIntoTheBoxAndKeepsItsSizeWhenTheWindowGrows)
{
    // This 408 by 100 picture is expected at 204 by 50, halved in both directions, so its
    // proportions are kept.
    QImage red(408, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(helpPath(QStringLiteral("Wide.dmgr")), "PNG"));
    writeHelp(QStringLiteral("Wide"), "A wide picture.");
    writeHelp(QStringLiteral("Topic List"), "Wide\n");

    shell::DMDisplayWindow& w = viewer();
    w.show();
    EXPECT_EQ(w.Canvas2()->size(), QSize(204, 50));
    // Pixel (100, 25) lies inside the drawn picture, showing that it is painted and not only
    // sized.
    EXPECT_EQ(QColor(w.Canvas2()->grab().toImage().pixel(100, 25)), QColor(Qt::red));

    w.resize(800, 500);
    QApplication::processEvents();
    EXPECT_EQ(w.Canvas2()->size(), QSize(204, 50));
    // After the resize the margins hold: text width 800 − 230 − 15 = 555, height 500 − 40 − 14 =
    // 446, and the print button stays 14 from the right edge.
    EXPECT_EQ(w.EditField1()->geometry(), QRect(230, 40, 800 - 245, 500 - 54));
    EXPECT_EQ(w.PushButton2()->geometry(), QRect(800 - 14 - 69, 10, 69, 20));
}

TEST_F(HelpViewerTest, APictureFileThatIsNoPictureIsNotDrawnButTheTextStillMovesRight)
{
    writeHelp(QStringLiteral("Broken"), "Its picture is damaged.");
    writeHelp(QStringLiteral("Broken.dmgr"), "not a picture at all");
    writeHelp(QStringLiteral("Topic List"), "With Picture\nBroken\n");

    shell::DMDisplayWindow& w = viewer();
    // The list's first topic, With Picture, has loaded its picture, so choosing Broken must clear
    // it rather than keep the old one.
    EXPECT_FALSE(w.thePicture().isNull());
    choose(QStringLiteral("Broken"));
    EXPECT_TRUE(w.thePicture().isNull());
    EXPECT_EQ(shownText(viewer().EditField1()), QStringLiteral("Its picture is damaged."));
    EXPECT_EQ(w.EditField1()->x(), 230);
    // The canvas stays visible and the text stays at x 230 even though nothing could be drawn.
    EXPECT_TRUE(w.Canvas2()->isVisibleTo(&w));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

// A help file that is no regular file (a pipe, whose opening would wait for ever) shows nothing
// and stops nothing: the topic list, a topic and a picture alike.
TEST_F(HelpViewerTest, HelpFilesThatAreNoRegularFilesShowNothingAndNeverWait)
{
    writeHelp(QStringLiteral("Topic List"), "Piped\nPiped Picture\n");
    writeHelp(QStringLiteral("Piped Picture"), "Its picture is a pipe.");
    // mkfifo makes named pipes; opening one for reading blocks until a writer appears, so a hang
    // here means the viewer opened it.
    for (const char* name : {"Piped", "Piped Picture.dmgr"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(helpPath(QLatin1String(name))).constData(), 0600), 0);

    shell::DMDisplayWindow& w = viewer();
    // The first topic, Piped, is itself a pipe, so the viewer opens on empty text.
    EXPECT_TRUE(shownText(w.EditField1()).isEmpty());
    choose(QStringLiteral("Piped Picture"));
    EXPECT_TRUE(w.thePicture().isNull());
    EXPECT_EQ(shownText(w.EditField1()), QStringLiteral("Its picture is a pipe."));

    // The topic list is read when the viewer is built, so the window is destroyed and the list
    // replaced by a pipe before viewer() is called again.
    shell::WindowAccessor<shell::DMDisplayWindow>::destroy();
    QFile::remove(helpPath(QStringLiteral("Topic List")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(helpPath(QStringLiteral("Topic List"))).constData(), 0600), 0);
    EXPECT_TRUE(topics().isEmpty());
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(HelpViewerTest, AMissingTopicFileShowsNothing)
{
    choose(QStringLiteral("Missing Topic"));
    EXPECT_TRUE(shownText(viewer().EditField1()).isEmpty());
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(HelpViewerTest, TopicNamesThatWouldReadOutsideTheHelpFolderShowNothing)
{
    writeFile(QStringLiteral("outside"), "private words beside the help");
    writeFile(QStringLiteral("outside.dmgr"),
              fixtureBytes(QStringLiteral("help/svne.dmfd/With Picture.dmgr")));
    // Seven rows: Welcome, ../outside, sub/inner, ., .., an empty line and a name with a NUL byte
    // inside; each row after Welcome must load nothing.
    QByteArray list = "Welcome\n../outside\nsub/inner\n.\n..\n\nout";
    list += '\0';
    list += "side\n";
    writeHelp(QStringLiteral("Topic List"), list);
    writeHelp(QStringLiteral("out-side"), "cleaned name"); // what a repaired NUL would lead to

    shell::DMDisplayWindow& w = viewer();
    ASSERT_EQ(w.PopupMenu1()->count(), 7);
    for (int row = 1; row < 7; ++row) {
        w.PopupMenu1()->setCurrentIndex(row);
        EXPECT_TRUE(shownText(viewer().EditField1()).isEmpty())
            << w.PopupMenu1()->itemText(row).toStdString();
        EXPECT_FALSE(w.Canvas2()->isVisibleTo(&w)) << row;
        // x 15 shows that none of these names was treated as having a picture.
        EXPECT_EQ(w.EditField1()->x(), 15) << row;
    }
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(HelpViewerTest, StyledTopicsShowTheirTextAndLoadNothingFromElsewhere)
{
    choose(QStringLiteral("Rich"));
    EXPECT_TRUE(shownText(viewer().EditField1()).startsWith(QStringLiteral("Rich topic\nSome bold words.")));

    choose(QStringLiteral("Old Rtf"));
    EXPECT_EQ(shownText(viewer().EditField1()), QStringLiteral("An old styled topic\nCaf\u00e9 {braces}"));

    // A picture named by a styled topic is not read from the disk.
    QImage blue(3, 3, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString elsewhere = appPath(QStringLiteral("elsewhere.png"));
    ASSERT_TRUE(blue.save(elsewhere, "PNG"));
    const QUrl url = QUrl::fromLocalFile(elsewhere);
    writeHelp(QStringLiteral("Rich"),
              "<html><body><p>Look:</p><img src=\"" + url.toString().toUtf8() + "\"></body></html>");
    // Choosing another topic first makes choosing Rich read its new contents.
    choose(QStringLiteral("Welcome"));
    choose(QStringLiteral("Rich"));
    // The viewer's document must not resolve the file URL, while an ordinary QTextDocument does,
    // so this check tells loading apart from not loading.
    EXPECT_FALSE(viewer().EditField1()->document()->resource(QTextDocument::ImageResource, url).isValid());
    QTextDocument ordinary;
    EXPECT_TRUE(ordinary.resource(QTextDocument::ImageResource, url).isValid()); // what is kept out
}

TEST_F(HelpViewerTest, EscapeHidesTheViewerAndTheNextOpenerShowsTheSameTopic)
{
    shell::DMDisplayWindow& w = viewer();
    choose(QStringLiteral("Rich"));
    w.show();
    // Escape is sent to the text field, not to the window, so the viewer has to act on it when it
    // comes through its child.
    press(w.EditField1(), Qt::Key_Escape, QString(QChar(27)));
    EXPECT_TRUE(w.isHidden());
    ASSERT_TRUE(shell::DMDisplayWindow::exists());

    shell::DMDisplayWindow::get().show();
    EXPECT_EQ(&shell::DMDisplayWindow::get(), &w);
    EXPECT_EQ(w.PopupMenu1()->currentText(), QStringLiteral("Rich"));

    // An ordinary key in the read-only field leaves the viewer shown.
    press(w.EditField1(), Qt::Key_A, QStringLiteral("a"));
    EXPECT_FALSE(w.isHidden());
}

// The viewer opens over the window whose Help asked for it, wherever that window was moved.
TEST_F(HelpViewerTest, OpensOverTheWindowThatAsked)
{
    shell::SvWindow asker(QStringLiteral("asker"));
    asker.resize(700, 500);
    asker.move(50, 50);
    asker.show();
    asker.activateWindow();
    // The asker must really be active before the viewer opens, since it is the window the viewer
    // is expected to centre over.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asker));
    viewer().show();
    EXPECT_EQ(viewer().frameGeometry().center(), asker.frameGeometry().center());
}

TEST_F(HelpViewerTest, TheCloseBoxMakesTheNextOpenerReadTheHelpFolderAgain)
{
    viewer().show();
    writeHelp(QStringLiteral("Topic List"), "Rich\nWelcome\n");
    viewer().close();
    // Closing only schedules deletion; delivering DeferredDelete now makes exists() false, so the
    // next viewer() reads the rewritten list.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(shell::DMDisplayWindow::exists());
    EXPECT_EQ(topics(), (QStringList{QStringLiteral("Rich"), QStringLiteral("Welcome")}));
}

TEST_F(HelpViewerTest, PrintingALongTopicFillsPageAfterPage)
{
    QByteArray text;
    // 130 short paragraphs, then one of 40 words that has to wrap across lines.
    for (int i = 1; i <= 130; ++i)
        text += "Paragraph " + QByteArray::number(i) + "\n";
    const QString longParagraph = QStringLiteral("word ").repeated(40).trimmed(); // wider than 475 points
    text += longParagraph.toUtf8() + "\n";
    writeHelp(QStringLiteral("Long"), text);
    writeHelp(QStringLiteral("Topic List"), "Long\n");

    viewer().PushButton2()->click();
    ASSERT_EQ(seams.printService->jobs.size(), 1u);
    const RecordingGraphics& job = *seams.printService->jobs[0];
    const auto texts = job.texts();
    ASSERT_GE(texts.size(), 132u); // the long paragraph takes more than one line
    // Line spacing comes from the first two lines, 648 points of page height divided by it gives
    // lines per page, and pages are the line count rounded up; with a step of 12, for instance, 54
    // lines fit and 135 lines make 3 pages.
    const double step = texts[1].y - texts[0].y;
    const int perPage = int(648 / step);
    EXPECT_EQ(job.pageCount(), (int(texts.size()) + perPage - 1) / perPage);
    EXPECT_GE(job.pageCount(), 3);
    QStringList wrapped;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i < 130) {
            EXPECT_EQ(texts[i].text, QStringLiteral("Paragraph %1").arg(i + 1));
        } else {
            wrapped.append(texts[i].text);
        }
        EXPECT_EQ(texts[i].x, 50);
        EXPECT_EQ(texts[i].page, int(i) / perPage + 1) << i;
        EXPECT_EQ(texts[i].y, texts[i % size_t(perPage)].y) << i; // every page starts at the top
        // No line lies below 708, the top at 60 plus the 648 points of the page's area.
        EXPECT_LE(texts[i].y, 60 + 648);
    }
    EXPECT_EQ(wrapped.join(QLatin1Char(' ')), longParagraph); // broken between words
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(HelpViewerTest, PrintingATopicDrawsItsStyledTextAsShown)
{
    choose(QStringLiteral("Rich"));
    viewer().PushButton2()->click();
    ASSERT_EQ(seams.printService->jobs.size(), 1u);
    const auto texts = seams.printService->jobs[0]->texts();
    ASSERT_EQ(texts.size(), 4u);
    // Printed runs must use the field's own default font family, so the printed page matches what
    // is shown.
    const QString font = viewer().EditField1()->document()->defaultFont().family();
    struct Run
    {
        QString text;
        double size;
        bool bold;
    };
    const Run runs[] = {
        {"Rich topic", 20, true}, {"Some ", 10, false}, {"bold", 10, true}, {" words.", 10, false}};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, runs[i].text);
        EXPECT_EQ(texts[i].size, runs[i].size) << i; // the heading at twice the text's size
        EXPECT_EQ(texts[i].bold, runs[i].bold) << i;
        EXPECT_EQ(texts[i].font, font) << i;
    }
    EXPECT_EQ(texts[0].x, 50);
    EXPECT_EQ(texts[1].x, 50);
    // bold follows "Some " on the same line, so it starts further right at the same y.
    EXPECT_GT(texts[2].x, texts[1].x);
    EXPECT_EQ(texts[2].y, texts[1].y);
    EXPECT_GT(texts[1].y, texts[0].y);
}

TEST_F(HelpViewerTest, ACancelledPrintDialogPrintsNothingAndSaysNothing)
{
    seams.printService->cancelDialog = true;
    viewer().PushButton2()->click();
    EXPECT_EQ(seams.printService->dialogs, 1);
    EXPECT_TRUE(seams.printService->jobs.empty());
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(HelpViewerTest, ThePictureIsNotPrinted)
{
    choose(QStringLiteral("With Picture"));
    viewer().PushButton2()->click();
    ASSERT_EQ(seams.printService->jobs.size(), 1u);
    const auto texts = seams.printService->jobs[0]->texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("A topic with a picture beside it."));
    // A single drawing operation, the one text, shows that no image was drawn.
    EXPECT_EQ(seams.printService->jobs[0]->ops().size(), 1u);
}

TEST_F(HelpViewerTest, TheHelpFolderIsNeverWrittenTo)
{
    const QStringList before = snapshot(helpPath());
    shell::DMDisplayWindow& w = viewer();
    // Every topic is shown and printed, and the viewer is then rebuilt, so any write made while
    // reading the list, a topic or a picture would appear in the snapshot.
    for (int row = 0; row < w.PopupMenu1()->count(); ++row) {
        w.PopupMenu1()->setCurrentIndex(row);
        w.PushButton2()->click();
    }
    shell::WindowAccessor<shell::DMDisplayWindow>::destroy();
    viewer();
    EXPECT_EQ(snapshot(helpPath()), before);
    EXPECT_TRUE(QFileInfo(helpPath(QStringLiteral("Topic List"))).isFile());
    EXPECT_FALSE(QFileInfo(helpPath(QStringLiteral("Topic List"))).isHidden());
}

TEST_F(HelpViewerTest, AnEmptyTopicListGivesOneEmptyRow)
{
    writeHelp(QStringLiteral("Topic List"), "");
    // An empty list file still gives one empty row, while a missing one gives none, as the next
    // test shows.
    EXPECT_EQ(topics(), QStringList{QString()});
    EXPECT_TRUE(shownText(viewer().EditField1()).isEmpty());
}

TEST_F(HelpViewerTest, WithoutATopicListThePopupStaysEmpty)
{
    QFile::remove(helpPath(QStringLiteral("Topic List")));
    EXPECT_EQ(viewer().PopupMenu1()->count(), 0);
    EXPECT_TRUE(shownText(viewer().EditField1()).isEmpty());
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(HelpViewerTest, WithoutAHelpFolderTheViewerIsEmptyAndSaysNothing)
{
    QDir(helpPath()).removeRecursively();
    shell::DMDisplayWindow& w = viewer();
    EXPECT_TRUE(w.projectFolder().isEmpty());
    EXPECT_EQ(w.PopupMenu1()->count(), 0);
    EXPECT_TRUE(shownText(viewer().EditField1()).isEmpty());
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    w.PushButton2()->click(); // the dialog still opens; the job is empty
    ASSERT_EQ(seams.printService->jobs.size(), 1u);
    EXPECT_TRUE(seams.printService->jobs[0]->ops().empty());
}

TEST_F(HelpViewerTest, WithoutAnApplicationFolderTheViewerSaysSo)
{
    // Unlike a missing help folder, a missing application folder does show a message.
    platform::AppFolder::setPath(appPath(QStringLiteral("no such folder")));
    EXPECT_EQ(viewer().PopupMenu1()->count(), 0);
    EXPECT_EQ(seams.messages->shown, QStringList{QStringLiteral("Can't find the help file (svne.dmfd)")});
}

TEST_F(HelpViewerTest, TheLastHelpFolderInItemOrderIsUsedWhateverTheCaseOfItsName)
{
    // zz.DMFD comes after svne.dmfd in item order and its upper-case extension still counts, so it
    // is the folder chosen; its own one-line list shows which folder was read.
    copyFolder(fixturePath(QStringLiteral("help/svne.dmfd")), appPath(QStringLiteral("zz.DMFD")));
    writeFile(QStringLiteral("zz.DMFD/Topic List"), "Rich\n");
    EXPECT_EQ(viewer().projectFolder(), appPath(QStringLiteral("zz.DMFD")));
    EXPECT_EQ(topics(), QStringList{QStringLiteral("Rich")});
}

} // namespace
