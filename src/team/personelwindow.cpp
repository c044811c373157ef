#include "team/personelwindow.h"

personelwindow::personelwindow() : SvWindow(QStringLiteral("personelwindow"))
{
    setWindowTitle(QStringLiteral("Members"));
}
