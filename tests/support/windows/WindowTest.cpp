#include "WindowTest.h"

StubTopHooks::~StubTopHooks()
{
    for (auto& [id, stub] : m_stubs)
        delete stub.data();
}

QString windowName(WindowId id)
{
    switch (id) {
    case WindowId::Welcome:
        return QStringLiteral("mainwindow");
    case WindowId::Songs:
        return QStringLiteral("Songwindow");
    case WindowId::Filters:
        return QStringLiteral("Filters");
    case WindowId::Preview:
        return QStringLiteral("pwindow");
    case WindowId::Meetings:
        return QStringLiteral("meetingwindow");
    case WindowId::Desk:
        return QStringLiteral("Pjwindow");
    case WindowId::Output:
        return QStringLiteral("Words");
    case WindowId::Transpose:
        return QStringLiteral("twindow");
    case WindowId::Members:
        return QStringLiteral("personelwindow");
    case WindowId::Rota:
        return QStringLiteral("RotaWindow");
    case WindowId::Calendar:
        return QStringLiteral("cwindow");
    }
    return {};
}

SvWindow* StubTopHooks::window(WindowId id, bool create)
{
    if (const auto it = real.find(id); it != real.end())
        return it->second(create);
    QPointer<SvWindow>& stub = m_stubs[id];
    if (!stub && create)
        stub = new SvWindow(windowName(id));
    return stub.data();
}

WindowTest::WindowTest()
{
    windowregistry::destroyAll();
    setTopHooks(&top);
}

WindowTest::~WindowTest()
{
    windowregistry::destroyAll();
    setTopHooks(nullptr);
}

bool WindowTest::onShow(WindowId id)
{
    const SvWindow* w = navigation::ifExists(id);
    return w && w->isVisible();
}
