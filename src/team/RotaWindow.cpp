#include "team/RotaWindow.h"

RotaWindow::RotaWindow() : SvWindow(QStringLiteral("RotaWindow"))
{
    setWindowTitle(QStringLiteral("Rota"));
}
