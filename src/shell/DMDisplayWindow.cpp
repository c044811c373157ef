#include "shell/DMDisplayWindow.h"

DMDisplayWindow::DMDisplayWindow() : SvWindow(QStringLiteral("DMDisplayWindow"))
{
    setWindowTitle(QStringLiteral("Selvane Help"));
    resize(600, 450);
}
