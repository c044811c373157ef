#include "meetings/MeetingList.h"

#include "platform/BinaryStream.h"
#include "platform/Files.h"

namespace meetinglist {

QByteArray encode(const Plan& plan)
{
    BinaryWriter w;
    w.writeText(plan.info);
    for (const Slot& slot : plan.rows) {
        w.writeText(slot.title);
        w.writeText(slot.key);
        w.writeText(slot.comment);
        w.writeText(slot.count);
    }
    return w.bytes();
}

namespace {
// The next text as far as the file holds it; `missing` when the file holds none of it.
QString nextText(BinaryReader& r, const QString& missing)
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
    BinaryReader r(bytes);
    Plan plan;
    plan.info = nextText(r, QString());
    for (Slot& slot : plan.rows) {
        slot.title = nextText(r, meetinglogic::kEmptyTitle);
        slot.key = nextText(r, meetinglogic::kEmptyText);
        slot.comment = nextText(r, meetinglogic::kEmptyText);
        slot.count = nextText(r, meetinglogic::kEmptyText);
    }
    return plan;
}

Plan readFile(const QString& path)
{
    return decode(files::readRegular(path, files::kMaxOpenedBytes));
}

} // namespace meetinglist
