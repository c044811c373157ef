#include "shell/HelpTopics.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "platformgui/Graphics.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace shell {

namespace help {

using platform::textcodec::kCr;

QString findHelpFolder(const QString& appFolder)
{
    const QDir dir(appFolder);
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QString found;
    for (const QString& name : names) {
        if (name.right(5).compare(QLatin1String(".dmfd"), Qt::CaseInsensitive) == 0)
            found = dir.filePath(name);
    }
    return found;
}

std::optional<QStringList> readTopicList(const QString& helpFolder)
{
    if (helpFolder.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    try {
        bytes = platform::files::readRegular(QDir(helpFolder).filePath(kTopicList),
                                             platform::files::kMaxOpenedBytes);
    } catch (const platform::NilObjectError&) {
        return std::nullopt;
    }
    QStringList lines = platform::textcodec::splitLines(platform::textcodec::decodeDocument(bytes));
    if (lines.isEmpty())
        lines.append(QString()); // an empty list still reads one (empty) line
    return lines;
}

QString topicPath(const QString& helpFolder, const QString& topic)
{
    // Only a name that is already a plain child name is used; anything the cleaning would
    // change could be aimed elsewhere, so it is refused rather than repaired.
    if (helpFolder.isEmpty() || platform::files::safeChildName(topic) != topic || topic.isEmpty())
        return {};
    return QDir(helpFolder).filePath(topic);
}

QString picturePath(const QString& helpFolder, const QString& topic)
{
    const QString path = topicPath(helpFolder, topic);
    return path.isEmpty() ? QString() : path + kPictureSuffix;
}

TopicText topicText(const QByteArray& bytes)
{
    const QString text = platform::textcodec::decodeDocument(bytes);
    if (text.startsWith(QLatin1String("{\\rtf")))
        return {false, rtfToPlainText(text)};
    if (Qt::mightBeRichText(text))
        return {true, text};
    return {false, platform::textcodec::toWidget(text)};
}

namespace {
// Groups whose text is not part of the document: tables, metadata, pictures, field codes.
bool isSkippedDestination(const QString& word)
{
    static const QStringList skipped = {
        QStringLiteral("fonttbl"),      QStringLiteral("colortbl"),  QStringLiteral("stylesheet"),
        QStringLiteral("info"),         QStringLiteral("pict"),      QStringLiteral("header"),
        QStringLiteral("headerl"),      QStringLiteral("headerr"),   QStringLiteral("headerf"),
        QStringLiteral("footer"),       QStringLiteral("footerl"),   QStringLiteral("footerr"),
        QStringLiteral("footerf"),      QStringLiteral("footnote"),  QStringLiteral("fldinst"),
        QStringLiteral("object"),       QStringLiteral("listtable"), QStringLiteral("listoverridetable"),
        QStringLiteral("rsidtbl"),      QStringLiteral("generator"), QStringLiteral("themedata"),
        QStringLiteral("latentstyles"), QStringLiteral("datastore"), QStringLiteral("xmlnstbl"),
        QStringLiteral("filetbl"),      QStringLiteral("revtbl"),    QStringLiteral("expandedcolortbl"),
    };
    return skipped.contains(word);
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
} // namespace

QString rtfToPlainText(const QString& rtf)
{
    struct Group
    {
        bool skip = false;
        int uc = 1; // characters that stand in for each \u character
    };
    std::vector<Group> stack;
    Group cur;
    bool macCharset = false;
    int fallbackToSkip = 0;
    QString out;

    auto put = [&](QChar c) {
        if (cur.skip)
            return;
        if (fallbackToSkip > 0) {
            --fallbackToSkip;
            return;
        }
        out.append(c);
    };

    const qsizetype n = rtf.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('{')) {
            stack.push_back(cur);
            fallbackToSkip = 0;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (!stack.empty()) {
                cur = stack.back();
                stack.pop_back();
            }
            fallbackToSkip = 0;
            ++i;
            continue;
        }
        if (c == kCr || c == QChar(10)) { // line ends in the source mean nothing
            ++i;
            continue;
        }
        if (c != QLatin1Char('\\')) {
            put(c);
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break;
        const QChar d = rtf[i + 1];
        if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}')) {
            put(d);
            i += 2;
            continue;
        }
        if (d == QLatin1Char('\'')) {
            const int hi = i + 2 < n ? hexValue(rtf[i + 2]) : -1;
            const int lo = i + 3 < n ? hexValue(rtf[i + 3]) : -1;
            if (hi >= 0 && lo >= 0) {
                const char byte = char(hi * 16 + lo);
                put(macCharset ? platform::textcodec::decodeMacRoman(QByteArray(1, byte)).at(0)
                               : QChar(uchar(byte)));
                i += 4;
            } else {
                i += 2;
            }
            continue;
        }
        if (d == QLatin1Char('*')) {
            cur.skip = true;
            i += 2;
            continue;
        }
        if (d == kCr || d == QChar(10)) { // a backslash before a line end is a paragraph
            put(QChar(10));
            i += 2;
            continue;
        }
        if (!d.isLetter() || d.unicode() > 127) {
            if (d == QLatin1Char('~'))
                put(QLatin1Char(' '));
            else if (d == QLatin1Char('_'))
                put(QLatin1Char('-'));
            i += 2;
            continue;
        }
        // A control word: letters, an optional signed number, and one optional space after it.
        qsizetype j = i + 1;
        while (j < n && rtf[j].unicode() < 128 && rtf[j].isLetter())
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        bool hasParam = false;
        long param = 0;
        qsizetype k = j;
        if (k < n && rtf[k] == QLatin1Char('-'))
            ++k;
        while (k < n && rtf[k].isDigit() && k - j < 10)
            ++k;
        if (k > j && rtf[k - 1].isDigit()) {
            param = rtf.mid(j, k - j).toLong();
            hasParam = true;
            j = k;
        }
        if (j < n && rtf[j] == QLatin1Char(' '))
            ++j;
        i = j;

        if (word == QLatin1String("par") || word == QLatin1String("line") || word == QLatin1String("sect") ||
            word == QLatin1String("page"))
            put(QChar(10));
        else if (word == QLatin1String("tab"))
            put(QChar(9));
        else if (word == QLatin1String("emdash"))
            put(QChar(0x2014));
        else if (word == QLatin1String("endash"))
            put(QChar(0x2013));
        else if (word == QLatin1String("bullet"))
            put(QChar(0x2022));
        else if (word == QLatin1String("lquote"))
            put(QChar(0x2018));
        else if (word == QLatin1String("rquote"))
            put(QChar(0x2019));
        else if (word == QLatin1String("ldblquote"))
            put(QChar(0x201C));
        else if (word == QLatin1String("rdblquote"))
            put(QChar(0x201D));
        else if (word == QLatin1String("mac"))
            macCharset = true;
        else if (word == QLatin1String("uc") && hasParam)
            cur.uc = int(std::clamp(param, 0L, 10L));
        else if (word == QLatin1String("u") && hasParam) {
            const long code = param < 0 ? param + 65536 : param;
            if (code > 0 && code < 65536)
                put(QChar(char16_t(code)));
            if (!cur.skip)
                fallbackToSkip = cur.uc;
        } else if (isSkippedDestination(word))
            cur.skip = true;
    }
    return out;
}

QSize fitPicture(const QSize& picture, const QSize& box)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {0, 0};
    const double w = picture.width();
    const double h = picture.height();
    const double s = std::min({1.0, box.width() / w, box.height() / h});
    return {int(std::lround(s * w)), int(std::lround(s * h))};
}

namespace {

// One piece of a laid-out line in one style: its left end in the document, its baseline from the
// top of its line. A list marker is placed by its right end, one blank short of its item's text,
// as the viewer places it.
struct PrintRun
{
    QString text;
    double x = 0;
    double baseline = 0;
    QTextCharFormat format;
    bool marker = false;
};

struct PrintLine
{
    double top = 0;
    double height = 0;
    std::vector<PrintRun> runs;
};

// Characters the layout places but that are not drawn as text: a run ends at each.
bool endsRun(QChar c)
{
    return c == QLatin1Char('\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
           c == QChar::ObjectReplacementCharacter;
}

bool isBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// The marker a list item shows before its first line; bullets are drawn as characters.
QString listMarker(const QTextBlock& block)
{
    const QTextList* list = block.textList();
    if (!list)
        return {};
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("\u2022");
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return list->itemText(block);
    default:
        return {};
    }
}

// The pieces of one line: the parts of the block's fragments that the line holds, cut at tabs and
// pictures so that each piece is drawn where the layout put it.
void collectRuns(const QTextBlock& block, const QTextLine& line, double left, PrintLine& out)
{
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    const double baseline = line.ascent();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QString text = fragment.text();
        const int fragmentStart = fragment.position() - block.position();
        const int from = std::max(fragmentStart, lineStart);
        const int to = std::min(fragmentStart + int(text.size()), lineEnd);
        const QTextCharFormat format = fragment.charFormat();
        int pieceStart = from;
        for (int i = from; i <= to; ++i) {
            if (i < to && !endsRun(text[i - fragmentStart]))
                continue;
            const QString piece = text.mid(pieceStart - fragmentStart, i - pieceStart);
            // Blanks between styles show nothing, unless they are underlined.
            if (!piece.isEmpty() && (!isBlank(piece) || format.fontUnderline()))
                out.runs.push_back({piece, left + line.cursorToX(pieceStart), baseline, format});
            pieceStart = i + 1;
        }
    }
}

// Every line of the document in its laid-out place, from the top down.
std::vector<PrintLine> layOutLines(const QTextDocument& doc)
{
    std::vector<PrintLine> lines;
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* blockLayout = block.layout();
        if (!block.isVisible() || !blockLayout)
            continue;
        // Line positions are relative to the block's layout, which the rect places in the
        // document, inside table cells too.
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        for (int i = 0; i < blockLayout->lineCount(); ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            PrintLine printLine;
            printLine.top = origin.y() + line.y();
            printLine.height = line.height();
            if (i == 0) {
                const QString marker = listMarker(block);
                if (!marker.isEmpty())
                    printLine.runs.push_back({marker, origin.x() + line.naturalTextRect().left(),
                                              line.ascent(), block.charFormat(), true});
            }
            collectRuns(block, line, origin.x(), printLine);
            // Blanks at the end of a line show nothing, unless they are underlined.
            if (!printLine.runs.empty() && !printLine.runs.back().format.fontUnderline()) {
                QString& last = printLine.runs.back().text;
                while (!last.isEmpty() && last.back().isSpace())
                    last.chop(1);
            }
            lines.push_back(std::move(printLine));
        }
    }
    // Cells of a table row follow each other in the document but stand side by side on paper.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const PrintLine& a, const PrintLine& b) { return a.top < b.top; });
    return lines;
}

// The layout and the page measure a run from the same font, as near as rounding lets them.
constexpr double kLayoutTolerance = 0.5;

void applyStyle(platform::Graphics& g, const QTextCharFormat& format)
{
    const QFont font = format.font();
    g.setTextFont(font.family());
    // The layout ran at 72 dots an inch: its pixels are points, as the viewer's pixels are.
    g.setTextSize(font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF());
    g.setBold(font.bold());
    g.setItalic(font.italic());
    g.setUnderline(font.underline());
    const QBrush brush = format.foreground();
    g.setForeColor(brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color());
}

} // namespace

void printTopic(platform::Graphics& g, const QTextDocument& topic)
{
    // The layout works in the units of its paint device; at 72 dots an inch they are points.
    QImage device(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = int(std::lround(72 / 0.0254));
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);

    // The copy asks its parent for what it names, so it stays as sealed as the viewer's text.
    TopicDocument owner;
    QTextDocument* doc = topic.clone(&owner);
    doc->documentLayout()->setPaintDevice(&device);
    doc->setUseDesignMetrics(true); // widths as on paper, not as rounded for a screen
    doc->setDocumentMargin(0);
    doc->setTextWidth(kPrintWidth);

    // The layout sets the runs of a line side by side within the block; each is kept within the
    // block's right edge (or the paper's, should that be nearer) as the paper's fonts measure it.
    const std::vector<PrintLine> lines = layOutLines(*doc);
    const double blockRight = std::min(kPrintLeft + kPrintWidth, g.width()) + kLayoutTolerance;

    double pageTop = 0;
    bool drawn = false;
    bool pageBreak = false;
    for (const PrintLine& line : lines) {
        // A line that does not fit in the block begins the next page; a line is never split.
        if (line.top > pageTop && line.top + line.height - pageTop > kPrintBlockHeight) {
            pageTop = line.top;
            pageBreak = drawn;
        }
        for (const PrintRun& run : line.runs) {
            if (pageBreak) {
                g.nextPage();
                pageBreak = false;
            }
            applyStyle(g, run.format);
            double x = run.x;
            if (run.marker)
                x -= g.stringWidth(QStringLiteral(" ")) + g.stringWidth(run.text);
            const double left = kPrintLeft + x;
            g.drawInBox(run.text, left, kPrintTop + line.top - pageTop + run.baseline, blockRight);
            drawn = true;
        }
    }
}

} // namespace help

} // namespace shell
