/*
 * Gives whole-program tests the program's windows: a table pairing each window's name with its
 * accessor, a way to open a window as a person would, and the list of widgets a person sees in it.
 * The table holds lambdas, so building it makes no window; a window is made only when a test calls
 * its entry.
 */
#include "EveryWindow.h"
#include "WindowTest.h"

#include "app/goodbye.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "printing/pwindow.h"
#include "projector/Pjwindow.h"
#include "projector/Words.h"
#include "shell/DMDisplayWindow.h"
#include "shell/SureWindow.h"
#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "team/Headingswindow.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"
#include "transpose/infowindow.h"
#include "transpose/twindow.h"

#include <QCoreApplication>

const std::vector<WindowCase>& everyWindow()
{
    // A function-local static, built on the first call and returned unchanged after that.
    static const std::vector<WindowCase> windows = {
        {"welcome", []() -> shell::SvWindow& { return app::mainwindow::get(); }},
        {"songs", []() -> shell::SvWindow& { return songs::Songwindow::get(); }},
        {"filter editor", []() -> shell::SvWindow& { return songs::Filters::get(); }},
        {"print preview", []() -> shell::SvWindow& { return printing::pwindow::get(); }},
        {"meeting", []() -> shell::SvWindow& { return meetings::meetingwindow::get(); }},
        {"desk", []() -> shell::SvWindow& { return projector::Pjwindow::get(); }},
        {"output", []() -> shell::SvWindow& { return projector::Words::get(); }},
        {"transpose", []() -> shell::SvWindow& { return transpose::twindow::get(); }},
        {"transposition tips", []() -> shell::SvWindow& { return transpose::infowindow::get(); }},
        {"members", []() -> shell::SvWindow& { return team::personelwindow::get(); }},
        {"rota", []() -> shell::SvWindow& { return team::RotaWindow::get(); }},
        {"headings", []() -> shell::SvWindow& { return team::Headingswindow::get(); }},
        {"calendar", []() -> shell::SvWindow& { return calendar::cwindow::get(); }},
        {"help", []() -> shell::SvWindow& { return shell::DMDisplayWindow::get(); }},
        {"question", []() -> shell::SvWindow& { return shell::SureWindow::get(); }},
        {"goodbye", []() -> shell::SvWindow& { return app::goodbye::get(); }},
    };
    return windows;
}

void openWindow(shell::SvWindow& w, const std::source_location& where)
{
    // After shown, processEvents runs the events that showing queued, so the caller inspects a
    // window that has already reacted to being shown.
    shown(w, where);
    QCoreApplication::processEvents();
}

QList<QWidget*> shownWidgets(shell::SvWindow& w)
{
    QList<QWidget*> out;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // Skips child windows such as owned dialogs, widgets hidden with respect to this window
        // (judged even while the window itself is hidden), unnamed widgets, Qt's internal "qt_"
        // widgets and the central widget.
        if (c->isWindow() || !c->isVisibleTo(&w) || c->objectName().isEmpty() ||
            c->objectName().startsWith(QLatin1String("qt_")) || c == w.centralWidget())
            continue;
        out.append(c);
    }
    return out;
}
