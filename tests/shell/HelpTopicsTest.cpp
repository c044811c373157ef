#include "shell/HelpTopics.h"
#include "platform/Graphics.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}
} // namespace

TEST(HelpTopics, TopicNamesThatCouldLeaveTheHelpFolderAreRefused)
{
    const QString folder = QStringLiteral("/app/svne.dmfd");
    struct Case
    {
        QString name;
        bool accepted;
    };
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
        const QString path = help::topicPath(folder, c.name);
        const QString picture = help::picturePath(folder, c.name);
        if (c.accepted) {
            EXPECT_EQ(path, folder + QLatin1Char('/') + c.name) << c.name.toStdString();
            EXPECT_EQ(picture, path + QStringLiteral(".dmgr")) << c.name.toStdString();
        } else {
            EXPECT_TRUE(path.isEmpty()) << c.name.toStdString();
            EXPECT_TRUE(picture.isEmpty()) << c.name.toStdString();
        }
    }
    EXPECT_TRUE(help::topicPath(QString(), QStringLiteral("Welcome")).isEmpty());
}

TEST(HelpTopics, PicturesAreOnlyShrunkAndKeepTheirProportions)
{
    const QSize box(204, 307);
    struct Case
    {
        QSize picture, drawn;
    };
    const Case cases[] = {
        {{408, 100}, {204, 50}},    {{100, 614}, {50, 307}}, {{150, 200}, {150, 200}},
        {{204, 100}, {204, 100}},   {{1, 1}, {1, 1}},        {{409, 3}, {204, 1}},
        {{2040, 3070}, {204, 307}}, {{0, 10}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(help::fitPicture(c.picture, box), c.drawn)
            << c.picture.width() << "x" << c.picture.height();
}

TEST(HelpTopics, TopicFilesAreShownAsPlainTextHtmlOrTheTextOfRtf)
{
    const help::TopicText plain = help::topicText(QByteArray("One\r\nTwo\rThree"));
    EXPECT_FALSE(plain.html);
    EXPECT_EQ(plain.text, QStringLiteral("One\nTwo\nThree"));

    const help::TopicText html = help::topicText(QByteArray("<html><body><b>Bold</b></body></html>"));
    EXPECT_TRUE(html.html);
    // An editor's byte-order mark before the text is the file's signature, not text.
    EXPECT_TRUE(help::topicText(QByteArray("\xEF\xBB\xBF<html><body>Hi</body></html>")).html);
    EXPECT_EQ(help::topicText(QByteArray("\xEF\xBB\xBF{\\rtf1 Hi}")).text, QStringLiteral("Hi"));

    // Not UTF-8: the old Mac encoding (0x8E is e acute there).
    EXPECT_EQ(help::topicText(QByteArray("Caf\x8E")).text, QStringLiteral("Caf\u00e9"));

    const help::TopicText rtf = help::topicText(QByteArray("{\\rtf1\\ansi Hello\\par World}"));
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
        EXPECT_EQ(help::rtfToPlainText(QString::fromLatin1(c.rtf)), c.text) << c.rtf;
}

TEST(HelpTopics, TopicListLinesInFileOrder)
{
    QTemporaryDir dir;
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
    };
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
        const std::optional<QStringList> lines = help::readTopicList(dir.path());
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(*lines, c.lines) << c.bytes.toStdString();
    }
    QFile::remove(dir.filePath(QStringLiteral("Topic List")));
    EXPECT_FALSE(help::readTopicList(dir.path()).has_value());
    QDir(dir.path()).mkdir(QStringLiteral("Topic List"));
    EXPECT_FALSE(help::readTopicList(dir.path()).has_value());
}

TEST(HelpTopics, FindsTheLastItemEndingInDmfdIgnoringCase)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    EXPECT_TRUE(help::findHelpFolder(dir.path()).isEmpty());
    d.mkdir(QStringLiteral("a.dmfd"));
    d.mkdir(QStringLiteral("dmfd")); // no dot: does not qualify
    EXPECT_EQ(help::findHelpFolder(dir.path()), d.filePath(QStringLiteral("a.dmfd")));
    d.mkdir(QStringLiteral("B.DMFD"));
    EXPECT_EQ(help::findHelpFolder(dir.path()), d.filePath(QStringLiteral("B.DMFD")));
}

TEST(HelpTopics, PrintLinesWrapBetweenWordsAndDropTrailingBlankLines)
{
    auto widthOf = [](const QString& s) { return double(s.size()); }; // one point a character
    EXPECT_EQ(
        help::printLines(QStringLiteral("aaa bbb ccc\n\nshort\n\n\n"), 7, widthOf),
        (QStringList{QStringLiteral("aaa bbb"), QStringLiteral("ccc"), QString(), QStringLiteral("short")}));
    EXPECT_EQ(help::printLines(QStringLiteral("abcdefghij"), 4, widthOf),
              (QStringList{QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij")}));
    EXPECT_EQ(help::printLines(QStringLiteral("a\tb"), 20, widthOf), QStringList{QStringLiteral("a    b")});
    EXPECT_TRUE(help::printLines(QString(), 20, widthOf).isEmpty());
}

TEST(HelpTopics, PrintedTopicFillsBlocksOf648PointsFromTheTopLeftAt50And60)
{
    QStringList paragraphs;
    for (int i = 1; i <= 60; ++i)
        paragraphs.append(QStringLiteral("Line %1").arg(i));
    paragraphs.append(QString(100, QLatin1Char('w'))); // one word wider than the block
    RecordingGraphics g;
    help::printTopic(g, paragraphs.join(QLatin1Char('\n')));

    // Geneva 10: 12 points a line, so 54 lines a page; 5 points a character, so 95 to a line.
    const auto texts = g.texts();
    ASSERT_EQ(texts.size(), 62u);
    EXPECT_EQ(g.pageCount(), 2);
    EXPECT_EQ(texts[0].text, QStringLiteral("Line 1"));
    EXPECT_EQ(texts[0].x, 50);
    EXPECT_EQ(texts[0].y, 72);
    EXPECT_EQ(texts[0].font, QStringLiteral("Geneva"));
    EXPECT_EQ(texts[0].size, 10);
    EXPECT_EQ(texts[53].text, QStringLiteral("Line 54"));
    EXPECT_EQ(texts[53].y, 708); // the bottom of the block: 60 + 648
    EXPECT_EQ(texts[53].page, 1);
    EXPECT_EQ(texts[54].text, QStringLiteral("Line 55"));
    EXPECT_EQ(texts[54].page, 2);
    EXPECT_EQ(texts[54].y, 72);
    EXPECT_EQ(texts[60].text, QString(95, QLatin1Char('w')));
    EXPECT_EQ(texts[61].text, QString(5, QLatin1Char('w')));
    for (const auto& t : texts)
        EXPECT_LE(g.stringWidth(t.text), 475);
}

TEST(HelpTopics, PrintedTopicOnPaper)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("topic.pdf"));
    int pages = 0;
    {
        auto g = PainterGraphics::pdf(pdf, QPageSize::A4);
        QStringList lines;
        for (int i = 1; i <= 120; ++i)
            lines.append(QStringLiteral("Help line %1").arg(i));
        help::printTopic(*g, lines.join(QLatin1Char('\n')));
        const int perPage = int(help::kPrintBlockHeight / g->lineHeight());
        pages = (120 + perPage - 1) / perPage;
    }
    ASSERT_GE(pages, 2);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))))
        << infoText.toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Help line 1\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Help line 120"))) << out.toStdString();
}

TEST(HelpTopics, TheShippedHelpHasATopicFileForEveryLineOfItsList)
{
    const QString folder = fixturePath(QStringLiteral("../../resources/svne.dmfd"));
    const std::optional<QStringList> topics = help::readTopicList(folder);
    ASSERT_TRUE(topics.has_value());
    EXPECT_EQ(topics->size(), 11);
    QString all;
    for (const QString& topic : *topics) {
        const QString path = help::topicPath(folder, topic);
        ASSERT_FALSE(path.isEmpty()) << topic.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << topic.toStdString();
        const help::TopicText text = help::topicText(file.readAll());
        EXPECT_TRUE(text.html) << topic.toStdString();
        QTextDocument doc;
        doc.setHtml(text.text);
        EXPECT_GT(doc.toPlainText().size(), 200) << topic.toStdString();
        all += doc.toPlainText();
    }
    for (const char* name : {"lyrics6.svd", "lybak6.svd", "members4.svd", "membak4.svd", "calendar.svd",
                             "calendarbak.svd", "prefs2.svd"})
        EXPECT_TRUE(all.contains(QLatin1String(name))) << name;
}
