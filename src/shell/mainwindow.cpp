/*
 * Builds the welcome window under the object name mainwindow and sets its title.
 */
#include "shell/mainwindow.h"

mainwindow::mainwindow() : SvWindow(QStringLiteral("mainwindow"))
{
    setWindowTitle(QStringLiteral("Welcome to Selvane"));
}
