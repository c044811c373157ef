#include "calendar/cwindow.h"

cwindow::cwindow() : SvWindow(QStringLiteral("cwindow"))
{
    setWindowTitle(QStringLiteral("Calendar"));
}
