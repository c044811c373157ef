#include "transpose/twindow.h"

twindow::twindow() : SvWindow(QStringLiteral("twindow"))
{
    setWindowTitle(QStringLiteral("Transpose"));
}
