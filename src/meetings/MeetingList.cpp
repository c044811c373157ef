#include "meetings/MeetingList.h"

#include "platform/BinaryStream.h"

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

Plan decode(const QByteArray& bytes)
{
    BinaryReader r(bytes);
    Plan plan;
    plan.info = r.readTextAsHeld();
    for (Slot& slot : plan.rows) {
        slot.title = r.readTextAsHeld();
        slot.key = r.readTextAsHeld();
        slot.comment = r.readTextAsHeld();
        slot.count = r.readTextAsHeld();
    }
    return plan;
}

} // namespace meetinglist
