#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>
#include <optional>

namespace platform {
class Graphics;
}

namespace shell {

// The help: a folder beside the application whose name ends in ".dmfd". It holds "Topic List"
// (one topic name a line), one file per topic named exactly as its line, and for some topics a
// picture named as the topic's file with ".dmgr" behind it. The program only ever reads it.
namespace help {

inline const QString kTopicList = QStringLiteral("Topic List");
inline const QString kPictureSuffix = QStringLiteral(".dmgr");
inline const QString kMissingHelpMessage = QStringLiteral("Can't find the help file (svne.dmfd)");

// The last item of the folder, in its item order, whose name ends in ".dmfd" (letter case
// ignored), as a full path; empty when there is none.
QString findHelpFolder(const QString& appFolder);

// The lines of "Topic List" in file order; an empty file gives one empty name. Nothing when the
// file is missing or cannot be read.
std::optional<QStringList> readTopicList(const QString& helpFolder);

// A topic's file and picture, directly inside the help folder. A name that could reach outside
// it ("/", NUL, "." or "..", or empty) is refused with an empty path.
QString topicPath(const QString& helpFolder, const QString& topic);
QString picturePath(const QString& helpFolder, const QString& topic);

// A topic file as the viewer shows it: HTML as styled text; an RTF file as its plain text;
// anything else as plain text with "\n" line ends.
struct TopicText
{
    bool html = false;
    QString text;
};
TopicText topicText(const QByteArray& bytes);
QString rtfToPlainText(const QString& rtf);

// A topic's styled text. It loads nothing from outside itself: an image or style sheet it names
// could otherwise be read from anywhere on the disk.
class TopicDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The size at which a picture is drawn in the box: only ever shrunk, proportions kept.
QSize fitPicture(const QSize& picture, const QSize& box);

// Paper layout of a printed topic: a block 475 points wide and 648 high, its top left at (50, 60).
inline constexpr double kPrintLeft = 50;
inline constexpr double kPrintTop = 60;
inline constexpr double kPrintWidth = 475;
inline constexpr double kPrintBlockHeight = 648;

// Prints a topic's styled text as the viewer shows it, laid out at the block's width: every run in
// its font, size, weight, slant, underline and colour, lists with their markers and indents. A
// line that does not fit below the block's height begins the next page. The layout sets the runs
// of a line side by side within the block; each is kept within the block's right edge, fitted there
// should the paper's fonts measure it wider than the layout did. Pictures are not printed.
void printTopic(platform::Graphics& g, const QTextDocument& topic);

} // namespace help

} // namespace shell
