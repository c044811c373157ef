#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Graphics;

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

// The size at which a picture is drawn in the box: only ever shrunk, proportions kept.
QSize fitPicture(const QSize& picture, const QSize& box);

// Paper layout of a printed topic: a block 475 points wide and 648 high, its top left at (50, 60).
inline constexpr double kPrintLeft = 50;
inline constexpr double kPrintTop = 60;
inline constexpr double kPrintWidth = 475;
inline constexpr double kPrintBlockHeight = 648;
inline const QString kPrintFont = QStringLiteral("Geneva");
inline constexpr double kPrintSize = 10;

// The text broken into lines no wider than the width, between words where it can; trailing
// blank lines are dropped.
QStringList printLines(const QString& plainText, double width,
                       const std::function<double(const QString&)>& widthOf);

// Prints the text, starting a new page whenever the block is full and text remains.
void printTopic(Graphics& g, const QString& plainText);

} // namespace help
