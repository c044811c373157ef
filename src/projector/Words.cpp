/*
 * Builds the projector output window: an always-on-top window that does not take focus, holding a
 * canvas that paints a backdrop scaled to cover it and a wrapping label for the text the desk
 * sends. Setters change the label's font, size, colour and alignment and the window's background.
 * Every move or resize restarts a single-shot settle timer, and saves preferences when the
 * geometry differs from the last saved one. When the timer fires, settleOnScreen fits the window,
 * frameless, to a projector screen, or returns it to a framed window. Geometry set while
 * preferences load becomes the saved geometry, so it triggers no save.
 */
#include "projector/Words.h"

#include "platform/Errors.h"
#include "platformgui/Fonts.h"
#include "projector/DeskControls.h"
#include "projector/DeskLogic.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace projector {

namespace {
const QString kFirstText = QStringLiteral("Drag me to the projector");
constexpr int kMinWidth = 500;
constexpr int kMinHeight = 250;
constexpr int kEdgeGap = 10; // between a new window and the screen's right edge
// The canvas and the label keep these distances to the window's edges (left, top, right, bottom);
// the label's are the canvas's own.
constexpr QMargins kCanvasMargins(5, 6, 5, 8);
constexpr QMargins kLabelMargins(8, 8, 8, 7);
} // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Canvas1"));
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setBackdrop(const QPixmap& picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    if (m_backdrop.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // KeepAspectRatioByExpanding scales the picture to cover the whole canvas, and centring crops
    // the excess: an 800x600 picture on a 1000x500 canvas becomes 1000x750 at y = -125, losing 125
    // px at the top and at the bottom.
    const QSizeF covered = QSizeF(m_backdrop.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    painter.drawPixmap(target, m_backdrop, QRectF(m_backdrop.rect()));
}

Words::Words() : shell::SvWindow(QStringLiteral("Words"))
{
    setWindowTitle(QStringLiteral("Selvane - Projector Window - Orvel Brask"));
    // A floating window: in front of every other, and the keyboard stays with the desk.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // Keeps the keyboard with the desk when show() is called, not just when the window is clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setHideOnClose(true);
    setFocusPolicy(Qt::NoFocus);
    auto* central = new QWidget(this);
    central->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(central);
    shell::widgets::setBackColour(this, Qt::white);

    Canvas1 = new Canvas(central);
    StaticText1 = new CrLabel(Canvas1);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(
        platform::fonts::widgetFont(QStringLiteral("helvetica"), projector::kDefaultTextSize, true));
    shell::widgets::setTextColour(StaticText1, Qt::black);
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText1->setWordWrap(true);
    StaticText1->setValue(kFirstText);

    setLayoutSize({kDefaultWidth, kDefaultHeight}, Resizing::Free, kLargestSize, {kMinWidth, kMinHeight});
    // Placed with the size it has: the area inside the frame stands where a new window stands.
    setGeometry(QRect(firstPlace().topLeft(), size()));
    // Starting geometry counts as saved, so the move and resize events from construction save
    // nothing unless the geometry actually changes.
    m_saved = geometry();
    layOut();

    m_settle = new QTimer(this);
    m_settle->setObjectName(QStringLiteral("settle"));
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, [this] { platform::runHandler([this] { settleOnScreen(); }); });
}

void Words::showText(const QString& text)
{
    StaticText1->setValue(text);
    // Text sent while the window is hidden or minimized still reaches the screen.
    bringBack();
}

void Words::bringBack()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
}

void Words::setTextSize(int size)
{
    QFont f = StaticText1->font();
    // A size of zero or below falls back to the default text size.
    f.setPixelSize(size > 0 ? size : projector::kDefaultTextSize);
    StaticText1->setFont(f);
}

void Words::setTextFont(const QString& name)
{
    QFont f = StaticText1->font();
    f.setFamily(platform::fonts::family(name));
    StaticText1->setFont(f);
}

void Words::setTextColour(const QColor& colour)
{
    shell::widgets::setTextColour(StaticText1, colour);
}

void Words::setTextAlign(Qt::Alignment horizontal)
{
    // The vertical alignment stays at the top whatever horizontal alignment is chosen.
    StaticText1->setAlignment(horizontal | Qt::AlignTop);
}

void Words::setBackColour(const QColor& colour)
{
    shell::widgets::setBackColour(this, colour);
}

QColor Words::backColour() const
{
    return palette().color(QPalette::Window);
}

// The top right corner of the operator's screen, clear of the desk at its left where the screen is
// wide enough.
QRect Words::firstPlace()
{
    QRect place(kDefaultLeft, kDefaultTop, kDefaultWidth, kDefaultHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        place.moveTopRight(QPoint(free.right() - kEdgeGap, free.top() + kDefaultTop));
    }
    return place;
}

Words& Words::get()
{
    // Checked before get(), which makes the window, so only a newly made window is shown; an
    // existing hidden one stays hidden.
    const bool fresh = !exists();
    Words& w = shell::WindowAccessor<Words>::get();
    if (fresh)
        w.show();
    return w;
}

void Words::setBounds(const QRect& bounds)
{
    setGeometry(bounds);
    // Geometry applied while preferences load becomes the saved geometry, so the resulting move
    // and resize events do not write preferences back.
    if (shell::topHooks().prefsLoading())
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
    // Restarted on every event, so the settle runs once, kSettleMs after a drag or resize stops.
    m_settle->start();
    if (geometry() == m_saved || shell::topHooks().prefsLoading())
        return;
    m_saved = geometry();
    platform::runHandler([] { shell::topHooks().saveprefs(); });
}

void Words::settleOnScreen()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    const std::optional<QRect> projector =
        projector::projectorScreen(geometry(), screens, primary ? primary->geometry() : QRect());
    // With no projector screen found, the window keeps its current geometry.
    const QRect bounds = projector.value_or(geometry());
    // The frame changes only when the window moves on or off a projector. Because changing the
    // flag hides the window, the bounds are reapplied and the window is shown again if it was
    // visible.
    if (projector.has_value() != m_onProjector) {
        m_onProjector = projector.has_value();
        const bool visible = isVisible();
        setWindowFlag(Qt::FramelessWindowHint, m_onProjector); // this hides the window and forgets its place
        setGeometry(bounds);
        if (visible)
            show();
    } else if (geometry() != bounds) {
        // Already frameless on a projector but not filling it: fit it again.
        setGeometry(bounds);
    }
}

// The canvas and its label are locked to the window's four edges.
void Words::layOut()
{
    Canvas1->setGeometry(rect().marginsRemoved(kCanvasMargins));
    // The label is placed in canvas coordinates: a 700x400 window gives a 690x386 canvas at (5,6)
    // and a 674x371 label at (8,8).
    StaticText1->setGeometry(Canvas1->rect().marginsRemoved(kLabelMargins));
}

void Words::moveEvent(QMoveEvent* event)
{
    shell::SvWindow::moveEvent(event);
    boundsChanged();
}

void Words::resizeEvent(QResizeEvent* event)
{
    shell::SvWindow::resizeEvent(event);
    // The children are laid out for the new size before the settle and save logic runs.
    layOut();
    boundsChanged();
}

} // namespace projector
