#pragma once

#include <QByteArray>
#include <QtGlobal>

// The file of screens the offscreen platform starts with, for a test program that needs more than
// its one screen (the projector's tests: the operator's screen and the projector's). Empty: one.
// A program names it before main runs.
inline QByteArray& offscreenScreens()
{
    static QByteArray file;
    return file;
}

// Tests, fuzz targets and benchmarks draw their windows on Qt's offscreen platform, which needs no
// screen: the one place that says so, with the screens a program named. Another platform named
// already is kept: the desktop tests run on a private X server (xcb). Called before the application
// is made; a process it starts inherits the choice.
inline void useOffscreenPlatform()
{
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    if (!named.isEmpty() && named != "offscreen")
        return;
    QByteArray platform("offscreen");
    if (!offscreenScreens().isEmpty())
        platform += ":configfile=" + offscreenScreens();
    qputenv("QT_QPA_PLATFORM", platform);
}
