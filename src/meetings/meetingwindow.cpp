#include "meetings/meetingwindow.h"

meetingwindow::meetingwindow() : SvWindow(QStringLiteral("meetingwindow"))
{
    setWindowTitle(QStringLiteral("Meeting Planner"));
}
