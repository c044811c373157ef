#include "projector/Pjwindow.h"

Pjwindow::Pjwindow() : SvWindow(QStringLiteral("Pjwindow"))
{
    setWindowTitle(QStringLiteral("Projector"));
}
