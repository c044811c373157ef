/*
 * Checks the help helpers in shell::help: turning topic names into paths that stay inside the help
 * folder, shrinking pictures to fit a box, decoding topic files as plain text, HTML or RTF,
 * reading the topic list, and finding the help folder. Printing is checked by laying out a
 * QTextDocument the way the viewer does and drawing it through RecordingGraphics, which keeps each
 * text run with its font, style, position and page. The same document is then printed to a real
 * PDF, so the page count on paper can be compared with the recording. The last test reads the help
 * folder that ships with the program and requires every listed topic to resolve, open and parse as
 * HTML.
 */
#include "shell/HelpTopics.h"
#include "platformgui/Fonts.h"
#include "platformgui/Graphics.h"

#include "Pdf.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextOption>
#include <gtest/gtest.h>

namespace {
// ASSERT_TRUE inside a void helper only returns from this helper; the calling test goes on after a
// failed open.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}
} // namespace

TEST(HelpTopics, TopicNamesThatCouldLeaveTheHelpFolderAreRefused)
{
    // The folder need not exist: accepted names are expected to give a plain join of folder, slash
    // and name.
    const QString folder = QStringLiteral("/app/svne.dmfd");
    struct Case
    {
        QString name;
        bool accepted;
    };
    // Refused: any name holding a slash, the names "." and "..", the empty name, and a name with
    // an embedded NUL character.
    const Case cases[] = {
        {QStringLiteral("Song Window"), true},
        {QStringLiteral("..."), true}, // only "." and ".." name other folders
        {QStringLiteral(".hidden"), true},
        {QStringLiteral("../lyrics6.svd"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("sub/inner"), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QString(), false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
    };
    for (const Case& c : cases) {
        const QString path = shell::help::topicPath(folder, c.name);
        const QString picture = shell::help::picturePath(folder, c.name);
        if (c.accepted) {
            EXPECT_EQ(path, folder + QLatin1Char('/') + c.name) << c.name.toStdString();
            // A topic's picture is its topic path with ".dmgr" added.
            EXPECT_EQ(picture, path + QStringLiteral(".dmgr")) << c.name.toStdString();
        } else {
            EXPECT_TRUE(path.isEmpty()) << c.name.toStdString();
            EXPECT_TRUE(picture.isEmpty()) << c.name.toStdString();
        }
    }
    // An empty folder refuses even a harmless name.
    EXPECT_TRUE(shell::help::topicPath(QString(), QStringLiteral("Welcome")).isEmpty());
}

TEST(HelpTopics, PicturesAreOnlyShrunkAndKeepTheirProportions)
{
    const QSize box(204, 307);
    struct Case
    {
        QSize picture, drawn;
    };
    // Pictures are scaled by the tighter of the two ratios and never enlarged. For example,
    // 408x100 takes 204/408 = 0.5 and gives 204x50, and 409x3 gives 204x1.5, which comes out as 1.
    // Pictures that already fit, such as 150x200, stay as they are, and a zero width gives 0x0.
    const Case cases[] = {
        {{408, 100}, {204, 50}},    {{100, 614}, {50, 307}}, {{150, 200}, {150, 200}},
        {{204, 100}, {204, 100}},   {{1, 1}, {1, 1}},        {{409, 3}, {204, 1}},
        {{2040, 3070}, {204, 307}}, {{0, 10}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::help::fitPicture(c.picture, box), c.drawn)
            << c.picture.width() << "x" << c.picture.height();
}

TEST(HelpTopics, TopicFilesAreShownAsPlainTextHtmlOrTheTextOfRtf)
{
    // A CRLF and a lone CR each become one newline.
    const shell::help::TopicText plain = shell::help::topicText(QByteArray("One\r\nTwo\rThree"));
    EXPECT_FALSE(plain.html);
    EXPECT_EQ(plain.text, QStringLiteral("One\nTwo\nThree"));

    const shell::help::TopicText html =
        shell::help::topicText(QByteArray("<html><body><b>Bold</b></body></html>"));
    EXPECT_TRUE(html.html);
    // An editor's byte-order mark before the text is the file's signature, not text.
    EXPECT_TRUE(shell::help::topicText(QByteArray("\xEF\xBB\xBF<html><body>Hi</body></html>")).html);
    // The text after a byte-order mark is still recognised as RTF.
    EXPECT_EQ(shell::help::topicText(QByteArray("\xEF\xBB\xBF{\\rtf1 Hi}")).text, QStringLiteral("Hi"));

    // Not UTF-8: the old Mac encoding (0x8E is e acute there).
    EXPECT_EQ(shell::help::topicText(QByteArray("Caf\x8E")).text, QStringLiteral("Caf\u00e9"));

    // RTF is detected from its "{\rtf" opening, is reported as not HTML, and "\par" becomes a
    // newline.
    const shell::help::TopicText rtf = shell::help::topicText(QByteArray("{\\rtf1\\ansi Hello\\par World}"));
    EXPECT_FALSE(rtf.html);
    EXPECT_EQ(rtf.text, QStringLiteral("Hello\nWorld"));
}

TEST(HelpTopics, RtfIsReducedToItsText)
{
    struct Case
    {
        const char* rtf;
        QString text;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Geneva;}\\f0\\fs24 Plain \\b bold\\b0  again}",
         QStringLiteral("Plain bold again")},
        {"{\\rtf1 a\\\\b \\{c\\}}", QStringLiteral("a\\b {c}")},
        {"{\\rtf1 line\\line next\\tab x}", QStringLiteral("line\nnext\tx")},
        {"{\\rtf1 Caf\\'e9}", QStringLiteral("Caf\u00e9")},
        {"{\\rtf1\\mac Caf\\'8e}", QStringLiteral("Caf\u00e9")},
        {"{\\rtf1 \\u8212?dash \\uc2\\u233 xxe}", QStringLiteral("\u2014dash \u00e9e")},
        {"{\\rtf1{\\*\\generator Some Writer;}{\\info{\\title T}}Body}", QStringLiteral("Body")},
        {"{\\rtf1 source\r\nline ends}", QStringLiteral("sourceline ends")},
        {"{\\rtf1 cut at the end\\", QStringLiteral("cut at the end")},
        {"{\\rtf1 unbalanced}}} text", QStringLiteral("unbalanced text")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::help::rtfToPlainText(QString::fromLatin1(c.rtf)), c.text) << c.rtf;
}

TEST(HelpTopics, TopicListLinesInFileOrder)
{
    QTemporaryDir dir;
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
    };
    // Line ends of any kind split lines. A final line end adds no empty line, but an empty file
    // still gives one empty line, and leading blank lines are kept.
    const Case cases[] = {
        {"One\nTwo\n", {QStringLiteral("One"), QStringLiteral("Two")}},
        {"One\r\nTwo", {QStringLiteral("One"), QStringLiteral("Two")}},
        {"One\rTwo\r", {QStringLiteral("One"), QStringLiteral("Two")}},
        {"", {QString()}},
        {"\n\nThird\n", {QString(), QString(), QStringLiteral("Third")}},
        {"\xEF\xBB\xBFOne\nTwo\n", {QStringLiteral("One"), QStringLiteral("Two")}}, // a file signature
    };
    for (const Case& c : cases) {
        writeBytes(dir.filePath(QStringLiteral("Topic List")), c.bytes);
        const std::optional<QStringList> lines = shell::help::readTopicList(dir.path());
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(*lines, c.lines) << c.bytes.toStdString();
    }
    QFile::remove(dir.filePath(QStringLiteral("Topic List")));
    // A missing file and a folder with the list's name both give no list at all, rather than an
    // empty one.
    EXPECT_FALSE(shell::help::readTopicList(dir.path()).has_value());
    QDir(dir.path()).mkdir(QStringLiteral("Topic List"));
    EXPECT_FALSE(shell::help::readTopicList(dir.path()).has_value());
}

TEST(HelpTopics, FindsTheLastItemEndingInDmfdIgnoringCase)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    // An empty folder gives an empty path.
    EXPECT_TRUE(shell::help::findHelpFolder(dir.path()).isEmpty());
    d.mkdir(QStringLiteral("a.dmfd"));
    d.mkdir(QStringLiteral("dmfd")); // no dot: does not qualify
    EXPECT_EQ(shell::help::findHelpFolder(dir.path()), d.filePath(QStringLiteral("a.dmfd")));
    d.mkdir(QStringLiteral("B.DMFD"));
    // With both folders present the test expects "B.DMFD", so the listing order that
    // findHelpFolder uses decides which folder wins.
    EXPECT_EQ(shell::help::findHelpFolder(dir.path()), d.filePath(QStringLiteral("B.DMFD")));
}

namespace {
// A topic as the viewer holds it: Geneva 10 unless styled otherwise, lines broken between words
// and a word wider than the line anywhere.
void asInTheViewer(QTextDocument& doc)
{
    doc.setDefaultFont(platform::fonts::widgetFont(QStringLiteral("Geneva"), 10));
    QTextOption option = doc.defaultTextOption();
    // Breaking anywhere lets a word wider than the line be split, which the page test's 100-letter
    // word relies on.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
}

// The first printed text that is the given one.
const RecordingGraphics::Op& textOp(const RecordingGraphics& g, const QString& text)
{
    const RecordingGraphics::Op* op = g.findText(text);
    // A static empty Op is returned when the text is missing, so callers can read its fields;
    // EXPECT_NE has already recorded the failure.
    static const RecordingGraphics::Op none;
    EXPECT_NE(op, nullptr) << text.toStdString();
    return op ? *op : none;
}
} // namespace

TEST(HelpTopics, PrintedTopicDrawsEveryRunInItsStyle)
{
    QTextDocument doc;
    asInTheViewer(doc);
    doc.setHtml(QStringLiteral("<h2>Heading</h2><p>Plain <b>bold</b> <i>italic</i> <u>under</u> "
                               "<span style=\"color:#c00000\">red</span> "
                               "<span style=\"font-size:18pt\">big</span></p>"));
    RecordingGraphics g;
    shell::help::printTopic(g, doc);

    struct Style
    {
        QString text;
        double size;
        bool bold, italic, underline;
        QColor color;
    };
    const QColor black(Qt::black);
    const Style styles[] = {
        {"Heading", 15, true, false, false, black}, // Qt's h2: one and a half times the text
        {"Plain ", 10, false, false, false, black},
        {"bold", 10, true, false, false, black},
        {"italic", 10, false, true, false, black},
        {"under", 10, false, false, true, black},
        {"red", 10, false, false, false, QColor(0xc0, 0, 0)},
        {"big", 18, false, false, false, black},
    };
    const auto texts = g.texts();
    ASSERT_EQ(texts.size(), std::size(styles)); // the blanks between styles draw nothing
    for (size_t i = 0; i < texts.size(); ++i) {
        const Style& want = styles[i];
        SCOPED_TRACE(want.text.toStdString());
        EXPECT_EQ(texts[i].text, want.text);
        // Every run uses the document's default family, the heading included; only size and style
        // change.
        EXPECT_EQ(texts[i].font, doc.defaultFont().family());
        EXPECT_EQ(texts[i].size, want.size);
        EXPECT_EQ(texts[i].bold, want.bold);
        EXPECT_EQ(texts[i].italic, want.italic);
        EXPECT_EQ(texts[i].underline, want.underline);
        EXPECT_EQ(texts[i].color, want.color);
        EXPECT_EQ(texts[i].page, 1);
    }
    // The heading's line starts at the top of the block; the paragraph's runs share one baseline
    // below it and follow each other from the left edge.
    EXPECT_EQ(texts[0].x, 50);
    EXPECT_GT(texts[0].y, 60);
    EXPECT_LT(texts[0].y, 60 + 15);
    EXPECT_EQ(texts[1].x, 50);
    EXPECT_GT(texts[1].y, texts[0].y + 10);
    for (size_t i = 2; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].y, texts[1].y) << i;
        // Each run begins more than 5 points to the right of the one before it, so runs are placed
        // side by side, not on top of each other.
        EXPECT_GT(texts[i].x, texts[i - 1].x + 5) << i;
    }
}

TEST(HelpTopics, PrintedListsShowTheirMarkersBeforeTheIndentedItems)
{
    QTextDocument doc;
    asInTheViewer(doc);
    doc.setHtml(QStringLiteral("<p>Before</p><ul><li>one</li><li>two</li></ul>"
                               "<ol><li>first</li><li>second</li></ol>"));
    RecordingGraphics g;
    shell::help::printTopic(g, doc);

    QStringList printed;
    for (const auto& t : g.texts())
        printed.append(t.text);
    // Markers are printed as runs of their own before each item: a bullet for unordered lists and
    // "1." and "2." for ordered ones.
    EXPECT_EQ(printed,
              QStringList({"Before", "\u2022", "one", "\u2022", "two", "1.", "first", "2.", "second"}));

    const double itemLeft = textOp(g, QStringLiteral("one")).x;
    // Item text starts more than 10 points right of the 50-point margin.
    EXPECT_GT(itemLeft, 50 + 10); // indented
    const std::pair<QString, QString> items[] = {{"\u2022", "one"}, {"1.", "first"}, {"2.", "second"}};
    for (const auto& [marker, item] : items) {
        SCOPED_TRACE(item.toStdString());
        const auto& m = textOp(g, marker);
        const auto& t = textOp(g, item);
        EXPECT_EQ(t.x, itemLeft);
        EXPECT_EQ(m.y, t.y);
        EXPECT_GE(m.x, 50);
        // The marker ends one blank before the item's text (the recording's widths: 5 points a
        // character at size 10).
        EXPECT_DOUBLE_EQ(m.x + 5 * marker.size() + 5, t.x);
    }
}

TEST(HelpTopics, TextAfterATabIsPrintedAtTheTabStop)
{
    QTextDocument doc;
    asInTheViewer(doc);
    doc.setPlainText(QStringLiteral("Name\tValue"));
    RecordingGraphics g;
    shell::help::printTopic(g, doc);
    const auto texts = g.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Name"));
    EXPECT_EQ(texts[0].x, 50);
    EXPECT_EQ(texts[1].text, QStringLiteral("Value"));
    // "Name" is about 27 points wide at size 10; the first tab stop lies well beyond it.
    EXPECT_GT(texts[1].x, texts[0].x + 40);
    // The text after the tab stays on the same baseline.
    EXPECT_EQ(texts[1].y, texts[0].y);
}

TEST(HelpTopics, PrintedTopicFillsBlocksOf648PointsFromTheTopLeftAt50And60)
{
    QStringList paragraphs;
    for (int i = 1; i <= 60; ++i)
        paragraphs.append(QStringLiteral("Line %1").arg(i));
    const QString wide(100, QLatin1Char('w')); // one word wider than the block
    paragraphs.append(wide);
    QTextDocument doc;
    asInTheViewer(doc);
    doc.setPlainText(paragraphs.join(QLatin1Char('\n')));
    RecordingGraphics g;
    shell::help::printTopic(g, doc);

    const auto texts = g.texts();
    ASSERT_GT(texts.size(), 61u);
    const double firstBaseline = texts[0].y;
    // The baselines are taken to be evenly spaced, so the gap between the first two lines serves
    // as the step for every line.
    const double step = texts[1].y - texts[0].y;
    const double ascent = firstBaseline - 60; // the first line's top is the block's top
    ASSERT_GT(ascent, 0);
    ASSERT_LT(ascent, step);
    // Only whole lines fit on a page. If the step were 12, perPage would be 54, and the text at
    // index 54 would start page 2 at the first baseline again.
    const int perPage = int(648 / step); // whole lines only
    ASSERT_LT(perPage, 61);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].text.toStdString());
        if (i < 60) {
            EXPECT_EQ(texts[i].text, QStringLiteral("Line %1").arg(i + 1));
        }
        EXPECT_EQ(texts[i].x, 50);
        EXPECT_EQ(texts[i].page, int(i) / perPage + 1);
        EXPECT_NEAR(texts[i].y, firstBaseline + double(int(i) % perPage) * step, 1e-6);
        // A line's top is its baseline minus the ascent, and its bottom is one step lower; that
        // bottom must not pass 60 + 648 = 708.
        EXPECT_LE(texts[i].y - ascent + step, 60 + 648 + 1e-6); // the line ends inside the block
    }
    QString joined;
    for (size_t i = 60; i < texts.size(); ++i)
        joined += texts[i].text;
    // The wide word is split over several lines anywhere, and its pieces join back to the whole
    // word, with nothing lost or added.
    EXPECT_EQ(joined, wide);
    // The page count is the run count divided by perPage, rounded up.
    EXPECT_EQ(g.pageCount(), (int(texts.size()) + perPage - 1) / perPage);

    // Blank lines after the last text begin no page.
    QTextDocument full;
    asInTheViewer(full);
    // perPage lines of text fill exactly one page; the 20 blank lines after them would spill onto
    // a second page if they counted.
    full.setPlainText(QStringLiteral("x\n").repeated(perPage) + QStringLiteral("\n").repeated(20));
    RecordingGraphics onePage;
    shell::help::printTopic(onePage, full);
    EXPECT_EQ(onePage.texts().size(), size_t(perPage));
    EXPECT_EQ(onePage.pageCount(), 1);
}

TEST(HelpTopics, PrintedTopicOnPaper)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines.append(QStringLiteral("<p>Help line %1</p>").arg(i));
    QTextDocument doc;
    asInTheViewer(doc);
    doc.setHtml(QStringLiteral("<h2>On paper</h2><p>Some <b>bold</b> words.</p>"
                               "<ul><li>one</li></ul><ol><li>first</li></ol>") +
                lines.join(QString()));
    RecordingGraphics recorded;
    shell::help::printTopic(recorded, doc);
    // The 120 extra paragraphs make sure the page breaks are exercised.
    ASSERT_GE(recorded.pageCount(), 2);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("topic.pdf"));
    shell::help::printTopic(*platform::PainterGraphics::pdf(pdf, QPageSize::A4), doc);

    // The layout is the document's, so paper breaks its pages where the recording did.
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")), QString::number(recorded.pageCount()));

    // Pages are joined with a form feed, so a page's text cannot run into the next page's.
    const QString out = pdfPages(pdf).join(QChar(12));
    for (const char* shown :
         {"On paper", "Some bold words.", "\u2022 one", "1. first", "Help line 1\n", "Help line 120"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(shown))) << shown << "\n" << out.toStdString();

    // A font listed as bold shows that styled runs reached the PDF as styled text, not only as
    // their characters.
    const QString fontList = pdfTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fontList.contains(QStringLiteral("Bold"))) << fontList.toStdString();
}

TEST(HelpTopics, TheShippedHelpHasATopicFileForEveryLineOfItsList)
{
    const QString folder = fixturePath(QStringLiteral("../../resources/svne.dmfd"));
    const std::optional<QStringList> topics = shell::help::readTopicList(folder);
    ASSERT_TRUE(topics.has_value());
    // The shipped list holds exactly 11 topics, so this count must change whenever a topic is
    // added or removed.
    EXPECT_EQ(topics->size(), 11);
    QString all;
    for (const QString& topic : *topics) {
        const QString path = shell::help::topicPath(folder, topic);
        ASSERT_FALSE(path.isEmpty()) << topic.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << topic.toStdString();
        const shell::help::TopicText text = shell::help::topicText(file.readAll());
        EXPECT_TRUE(text.html) << topic.toStdString();
        QTextDocument doc;
        doc.setHtml(text.text);
        // Each topic must hold more than 200 characters of text once its HTML has been parsed.
        EXPECT_GT(doc.toPlainText().size(), 200) << topic.toStdString();
        all += doc.toPlainText();
    }
    // The topics taken together must name each of these data files.
    for (const char* name : {"lyrics6.svd", "lybak6.svd", "members4.svd", "membak4.svd", "calendar.svd",
                             "calendarbak.svd", "prefs2.svd"})
        EXPECT_TRUE(all.contains(QLatin1String(name))) << name;
}
