#include "shell/HelpTopics.h"

#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <vector>

namespace help {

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
    QFile file(QDir(helpFolder).filePath(kTopicList));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringList lines = textcodec::splitLines(textcodec::decodeDocument(bytes));
    if (lines.isEmpty())
        lines.append(QString()); // an empty list still reads one (empty) line
    return lines;
}

QString topicPath(const QString& helpFolder, const QString& topic)
{
    // Only a name that is already a plain child name is used; anything the cleaning would
    // change could be aimed elsewhere, so it is refused rather than repaired.
    if (helpFolder.isEmpty() || files::safeChildName(topic) != topic || topic.isEmpty())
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
    const QString text = textcodec::decodeDocument(bytes);
    if (text.startsWith(QLatin1String("{\\rtf")))
        return {false, rtfToPlainText(text)};
    if (Qt::mightBeRichText(text))
        return {true, text};
    return {false, textcodec::toWidget(text)};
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
        if (c == QChar(13) || c == QChar(10)) { // line ends in the source mean nothing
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
                put(macCharset ? textcodec::decodeMacRoman(QByteArray(1, byte)).at(0) : QChar(uchar(byte)));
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
        if (d == QChar(13) || d == QChar(10)) { // a backslash before a line end is a paragraph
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
// Breaks one paragraph between words; a word wider than the line is broken between characters.
void wrapParagraph(const QString& paragraph, double width,
                   const std::function<double(const QString&)>& widthOf, QStringList& out)
{
    if (widthOf(paragraph) <= width) {
        out.append(paragraph);
        return;
    }
    QString line;
    const QStringList words = paragraph.split(QLatin1Char(' '));
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (widthOf(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            out.append(line);
        QString rest = word;
        while (rest.size() > 1 && widthOf(rest) > width) {
            qsizetype fit = 1;
            while (fit < rest.size() && widthOf(rest.left(fit + 1)) <= width)
                ++fit;
            out.append(rest.left(fit));
            rest = rest.mid(fit);
        }
        line = rest;
    }
    out.append(line);
}
} // namespace

QStringList printLines(const QString& plainText, double width,
                       const std::function<double(const QString&)>& widthOf)
{
    QString text = plainText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(13), QChar(10));
    text.replace(QChar::ParagraphSeparator, QChar(10));
    text.replace(QChar::LineSeparator, QChar(10));
    text.replace(QChar(9), QStringLiteral("    "));
    text.remove(QChar::ObjectReplacementCharacter); // pictures inside the text are not printed
    text.replace(QChar::Nbsp, QLatin1Char(' '));

    QStringList lines;
    for (const QString& paragraph : text.split(QChar(10)))
        wrapParagraph(paragraph, width, widthOf, lines);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

void printTopic(Graphics& g, const QString& plainText)
{
    g.setTextFont(kPrintFont);
    g.setTextSize(kPrintSize);
    g.setBold(false);
    g.setItalic(false);
    g.setUnderline(false);
    g.setForeColor(Qt::black);

    const QStringList lines =
        printLines(plainText, kPrintWidth, [&g](const QString& s) { return g.stringWidth(s); });
    const double step = g.lineHeight() > 0 ? g.lineHeight() : kPrintSize;
    const int perPage = std::max(1, int(kPrintBlockHeight / step));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int row = int(i % perPage);
        if (row == 0 && i > 0)
            g.nextPage();
        if (!lines[i].isEmpty())
            g.drawString(lines[i], kPrintLeft, kPrintTop + (row + 1) * step);
    }
}

} // namespace help
