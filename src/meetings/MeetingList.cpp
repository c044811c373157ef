/*
 * Turns a meeting plan into the bytes of its list file and back. It also re-points slot titles
 * after library songs move. encode writes the info text and then each slot's title, key, comment
 * and count, in that order. decode reads them back in the same order, giving texts the file lacks
 * an empty slot's value. readFile and writeFile wrap these two with the bounded read and the
 * atomic write of the file helpers.
 */
#include "meetings/MeetingList.h"

#include "platform/BinaryStream.h"
#include "platform/Files.h"
#include "store/SongLibrary.h"

namespace meetings {

namespace meetinglist {

QByteArray encode(const Plan& plan, QStringList* shortened)
{
    platform::BinaryWriter w;
    const auto text = [&](const QString& value, const char* what, int slot) {
        // writeText returns true when it had to cut the value. Slots count from 0, so slot index 2
        // is reported as "song 3".
        if (w.writeText(value) && shortened)
            shortened->append(QStringLiteral("the %1 of song %2").arg(QLatin1String(what)).arg(slot + 1));
    };
    if (w.writeText(plan.info) && shortened)
        shortened->append(QStringLiteral("the meeting info"));
    for (int i = 0; i < meetinglogic::kSlots; ++i) {
        const Slot& slot = plan.rows[size_t(i)];
        text(slot.title, "title", i);
        text(slot.key, "key", i);
        text(slot.comment, "comment", i);
        text(slot.count, "count", i);
    }
    return w.bytes();
}

namespace {
// The next text as far as the file holds it; `missing` when the file holds none of it.
QString nextText(platform::BinaryReader& r, const QString& missing)
{
    if (!r.holdsNextText()) {
        r.readTextAsHeld(); // a length byte alone at the end
        return missing;
    }
    return r.readTextAsHeld();
}
} // namespace

Plan decode(const QByteArray& bytes)
{
    platform::BinaryReader r(bytes);
    Plan plan;
    plan.info = nextText(r, QString());
    // The read order must match the write order in encode, or every field after a difference lands
    // in the wrong place.
    for (Slot& slot : plan.rows) {
        slot.title = nextText(r, meetinglogic::kEmptyTitle);
        slot.key = nextText(r, meetinglogic::kEmptyText);
        slot.comment = nextText(r, meetinglogic::kEmptyText);
        slot.count = nextText(r, meetinglogic::kEmptyText);
    }
    return plan;
}

Plan followSongs(Plan plan, const SVmodule::SongMoves& moves)
{
    for (Slot& slot : plan.rows) {
        // Only a slot that holds a song is followed; the others keep their texts untouched.
        if (!meetinglogic::holdsSong(slot.title))
            continue;
        if (const std::optional<QString> title = SVmodule::followSong(slot.title, moves)) {
            slot.title = *title;
        } else {
            slot.title = meetinglogic::kEmptyTitle;
            slot.key = meetinglogic::kEmptyText;
            slot.count = meetinglogic::kEmptyText;
        }
    }
    return plan;
}

Plan readFile(const QString& path)
{
    return decode(platform::files::readRegular(path, platform::files::kMaxOpenedBytes));
}

void writeFile(const QString& path, const Plan& plan)
{
    QStringList shortened;
    // The shortened texts are collected here so writeAtomically can tell the user which ones were
    // cut.
    const QByteArray bytes = encode(plan, &shortened);
    platform::files::writeAtomically(path, bytes, shortened, QStringLiteral("The meeting list"));
}

} // namespace meetinglist

} // namespace meetings
