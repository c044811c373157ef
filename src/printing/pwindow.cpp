#include "printing/pwindow.h"

pwindow::pwindow() : SvWindow(QStringLiteral("pwindow"))
{
    setWindowTitle(QStringLiteral("Print Preview - Selvane"));
}
