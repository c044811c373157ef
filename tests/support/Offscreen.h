#pragma once

#include <QByteArray>
#include <QtGlobal>

// Tests, fuzz targets and benchmarks draw their windows on Qt's offscreen platform, which needs no
// screen: the one place that says so. A platform named already is kept: the desktop tests run on
// a private X server (xcb) and the projector's tests on the offscreen platform with two screens.
// Called before the application is made; a process it starts inherits the choice.
inline void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}
