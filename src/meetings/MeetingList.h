#pragma once

#include "meetings/MeetingLogic.h"

#include <QByteArray>
#include <QString>
#include <array>

// A meeting plan as the meeting window shows it, and its meeting-list file (".lst"): 81 texts back
// to back, each one length byte and that many bytes of UTF-8; first the info line, then for each
// slot its title, key, comment and count. No header, count or end mark: the texts alone.
namespace meetinglist {

struct Slot
{
    QString title;
    QString key;
    QString comment;
    QString count;
};

struct Plan
{
    QString info;
    std::array<Slot, meetinglogic::kSlots> rows;
};

inline const QString kExtension = QStringLiteral(".lst");

// The most a list file's texts can take: a reader never needs more of a file than this.
inline constexpr qint64 kMaxBytes = (1 + 4 * meetinglogic::kSlots) * (1 + 255);

// Every text is cut to 255 bytes at a character boundary.
QByteArray encode(const Plan& plan);
// Never fails: a short or damaged file (or another file chosen by mistake) gives what its bytes
// hold, a text the end cuts short as far as it goes, and every text after the end empty.
Plan decode(const QByteArray& bytes);

} // namespace meetinglist
