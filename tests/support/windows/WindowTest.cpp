#include "WindowTest.h"

StubTopHooks::~StubTopHooks()
{
    for (auto& [id, stub] : m_stubs)
        delete stub.data();
}

QString windowName(shell::WindowId id)
{
    switch (id) {
    case shell::WindowId::Welcome:
        return QStringLiteral("mainwindow");
    case shell::WindowId::Songs:
        return QStringLiteral("Songwindow");
    case shell::WindowId::Filters:
        return QStringLiteral("Filters");
    case shell::WindowId::Preview:
        return QStringLiteral("pwindow");
    case shell::WindowId::Meetings:
        return QStringLiteral("meetingwindow");
    case shell::WindowId::Desk:
        return QStringLiteral("Pjwindow");
    case shell::WindowId::Output:
        return QStringLiteral("Words");
    case shell::WindowId::Transpose:
        return QStringLiteral("twindow");
    case shell::WindowId::Members:
        return QStringLiteral("personelwindow");
    case shell::WindowId::Rota:
        return QStringLiteral("RotaWindow");
    case shell::WindowId::Calendar:
        return QStringLiteral("cwindow");
    }
    return {};
}

shell::SvWindow* StubTopHooks::window(shell::WindowId id, bool create)
{
    if (const auto it = real.find(id); it != real.end())
        return it->second(create);
    QPointer<shell::SvWindow>& stub = m_stubs[id];
    if (!stub && create)
        stub = new shell::SvWindow(windowName(id));
    return stub.data();
}

WindowTest::WindowTest()
{
    shell::windowregistry::destroyAll();
    shell::setTopHooks(&top);
}

WindowTest::~WindowTest()
{
    shell::windowregistry::destroyAll();
    shell::setTopHooks(nullptr);
}

bool WindowTest::onShow(shell::WindowId id)
{
    const shell::SvWindow* w = shell::navigation::ifExists(id);
    return w && w->isVisible();
}
