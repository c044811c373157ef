#include "projector/Words.h"

#include "platform/Errors.h"
#include "shell/TopHooks.h"

Words::Words() : SvWindow(QStringLiteral("Words"))
{
    setWindowTitle(QStringLiteral("Selvane"));
    setHideOnClose(true);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    resize(kDefaultWidth, kDefaultHeight);
    m_saved = geometry();
}

Words& Words::get()
{
    const bool fresh = !exists();
    Words& w = WindowAccessor<Words>::get();
    if (fresh)
        w.show();
    return w;
}

void Words::setBounds(const QRect& bounds)
{
    setGeometry(bounds);
    if (topHooks().prefsLoading())
        m_saved = geometry();
}

void Words::setTop(int top)
{
    QRect g = geometry();
    g.moveTop(top);
    setBounds(g);
}

void Words::setLeft(int left)
{
    QRect g = geometry();
    g.moveLeft(left);
    setBounds(g);
}

void Words::setWidth(int width)
{
    QRect g = geometry();
    g.setWidth(width);
    setBounds(g);
}

void Words::setHeight(int height)
{
    QRect g = geometry();
    g.setHeight(height);
    setBounds(g);
}

void Words::boundsChanged()
{
    if (geometry() == m_saved || topHooks().prefsLoading())
        return;
    m_saved = geometry();
    runHandler([] { topHooks().saveprefs(); });
}

void Words::moveEvent(QMoveEvent* event)
{
    SvWindow::moveEvent(event);
    boundsChanged();
}

void Words::resizeEvent(QResizeEvent* event)
{
    SvWindow::resizeEvent(event);
    boundsChanged();
}
