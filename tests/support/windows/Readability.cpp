/*
 * Finds where a widget draws its text and in which colours, for readability checks. textBox picks
 * the text rectangle by widget kind, using the style's own geometry. coloursDrawn grabs that
 * rectangle from the window's pixels. It takes the median-brightness pixel as the back, and as
 * text whichever extreme differs more from it. textColours joins the two for enabled widgets, and
 * ScopedPalette swaps the application palette for a scope.
 */
#include "Readability.h"

#include "shell/Widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <vector>

QPalette darkPalette()
{
    // Fixed dark greys with near-white text. The disabled text roles get a mid grey, so disabled
    // controls draw dimmer than enabled ones.
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xf0, 0xf0, 0xf0),
        disabled(0x7f, 0x7f, 0x7f);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(120));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

QPalette lightPalette()
{
    // The style's standard palette, whatever palette the application currently holds.
    return QApplication::style()->standardPalette();
}

namespace {
// The windows take a new palette from posted events: as a desktop that changed its theme before
// the program started, they have it before the next window is shown.
void setApplicationPalette(const QPalette& palette)
{
    QApplication::setPalette(palette);
    // Delivers the posted palette change now rather than on a later event-loop turn, so checks
    // made right after already see the new colours.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}
} // namespace

// The palette in force at construction is restored on destruction; nested ScopedPalettes undo in
// reverse order.
ScopedPalette::ScopedPalette(const QPalette& palette) : m_before(QApplication::palette())
{
    setApplicationPalette(palette);
}

ScopedPalette::~ScopedPalette()
{
    setApplicationPalette(m_before);
}

namespace {

// The rectangle the style puts a text of the widget's font in, inside `within`.
QRect textIn(const QWidget* w, const QRect& within, Qt::Alignment alignment, const QString& text)
{
    // TextShowMnemonic measures an ampersand as the underline it becomes, not as a character. The
    // result is clipped to `within`, since a text wider than the rectangle gives a rectangle
    // reaching past it.
    return w->style()->itemTextRect(w->fontMetrics(), within, int(alignment) | Qt::TextShowMnemonic,
                                    w->isEnabled(), text) &
           within;
}

// Where a list shows the text of a cell on screen, in the list's own coordinates. A chosen row
// is drawn in the theme's colours for a choice, which are the theme's to keep readable.
std::optional<QRect> cellWithText(const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return std::nullopt;
    // Only the part of a cell inside the viewport counts, so a cell scrolled out of view has an
    // empty rectangle and is passed over.
    const QRect shown = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex cell = model->index(row, column, view->rootIndex());
            const QRect at = view->visualRect(cell) & shown;
            if (cell.data().toString().isEmpty() || at.isEmpty())
                continue;
            // The first unselected cell with text wins; with no selection model every cell with
            // text qualifies. If all such cells are selected, nothing is returned.
            if (!view->selectionModel() || !view->selectionModel()->isSelected(cell))
                return QRect(view->viewport()->mapTo(view, at.topLeft()), at.size());
        }
    return std::nullopt;
}

} // namespace

std::optional<QRect> textBox(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty())
            return std::nullopt;
        const Qt::Alignment wrap = label->wordWrap() ? Qt::Alignment(Qt::TextWordWrap) : Qt::Alignment();
        return textIn(w, label->contentsRect(), label->alignment() | wrap, label->text());
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        // The style gives the title's own rectangle for the options filled in above, as for a
        // painted group box with a one-pixel frame.
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    }
    if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
        if (bar->actions().isEmpty())
            return std::nullopt;
        // Only the first menu's caption is measured; a bar without menus shows no text.
        return bar->actionGeometry(bar->actions().first());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (button->text().isEmpty()) {
            if (qobject_cast<const QToolButton*>(w))
                return w->rect().adjusted(2, 2, -2, -2); // an arrow, drawn in the caption's colour
            return std::nullopt;
        }
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        Qt::Alignment alignment = Qt::AlignCenter;
        // Radio buttons and check boxes use their own contents sub-element beside the indicator,
        // with text aligned left. Push buttons centre their text in the push-button contents.
        if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w)) {
            contents = qobject_cast<const QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                                                            : QStyle::SE_CheckBoxContents;
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<const QToolButton*>(w)) {
            // A tool button's text is centred in its whole rectangle, with no style sub-element.
            return textIn(w, w->rect(), alignment, button->text());
        }
        return textIn(w, w->style()->subElementRect(contents, &option, w), alignment, button->text());
    }
    if (const auto* popup = qobject_cast<const QComboBox*>(w)) {
        if (popup->currentText().isEmpty())
            return std::nullopt;
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.editable = popup->isEditable();
        option.currentText = popup->currentText();
        const QRect field =
            w->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w);
        return textIn(w, field, Qt::AlignLeft | Qt::AlignVCenter, popup->currentText());
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        if (line->text().isEmpty())
            return std::nullopt;
        return w->rect().adjusted(3, 3, -3, -3); // inside the frame
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
        return cellWithText(view);
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
        // A text area counts only when its document holds text; any other scroll area gives no
        // box.
        bool shows = false;
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            shows = !plain->document()->isEmpty();
        else if (const auto* rich = qobject_cast<const QTextEdit*>(w))
            shows = !rich->document()->isEmpty();
        if (!shows)
            return std::nullopt;
        const QWidget* viewport = area->viewport();
        // The viewport's rectangle in the area's own coordinates, shrunk by two pixels on each
        // side.
        return QRect(viewport->mapTo(w, QPoint(0, 0)), viewport->size()).adjusted(2, 2, -2, -2);
    }
    return std::nullopt;
}

double leastContrast(const QWidget* w)
{
    const auto* tool = qobject_cast<const QToolButton*>(w);
    // A tool button without text shows an arrow, a graphic, which is held to 3.0; text is held to
    // 4.5.
    return tool && tool->text().isEmpty() ? 3.0 : 4.5;
}

std::optional<TextColours> textColours(const QWidget* w)
{
    // A disabled control's text is the theme's to dim.
    const std::optional<QRect> box = w->isEnabled() ? textBox(w) : std::nullopt;
    // An empty rectangle would grab no pixels, so it counts as no text.
    if (!box || box->isEmpty())
        return std::nullopt;
    return coloursDrawn(w, *box);
}

std::optional<TextColours> coloursDrawn(const QWidget* w, const QRect& box)
{
    QWidget* window = w->window();
    // Grabbed from the window rather than the widget, so whatever the window draws there is
    // included. RGB32 makes pixel values comparable with alpha fixed.
    const QImage shot = window->grab(QRect(w->mapTo(window, box.topLeft()), box.size()))
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    // Each colour once, with its brightness (its contrast with black) and how many pixels have it.
    struct Shade
    {
        QRgb rgb;
        double brightness;
        qsizetype count;
    };
    std::map<QRgb, qsizetype> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    // Empty only when the grab has no pixels.
    if (counts.empty())
        return std::nullopt;
    std::vector<Shade> shades;
    for (const auto& [rgb, count] : counts)
        shades.push_back({rgb, shell::widgets::contrast(QColor::fromRgb(rgb), Qt::black), count});
    std::sort(shades.begin(), shades.end(),
              [](const Shade& a, const Shade& b) { return a.brightness < b.brightness; });
    // Letters take the lesser part of their box, so the pixel halfway in brightness is the back,
    // also on a face shaded from top to bottom.
    const qsizetype half = qsizetype(shot.width()) * shot.height() / 2;
    qsizetype seen = 0;
    auto back = shades.begin();
    // Stops at the last shade at the latest, since the total of every count is the pixel count,
    // which is always more than half of it.
    while ((seen += back->count) <= half)
        ++back;
    // The text is the darkest or the lightest pixel, whichever stands out more.
    const QColor backColour = QColor::fromRgb(back->rgb);
    const QColor darkest = QColor::fromRgb(shades.front().rgb);
    const QColor lightest = QColor::fromRgb(shades.back().rgb);
    // When both extremes differ from the back by the same contrast, the darkest is taken.
    const QColor text =
        shell::widgets::contrast(darkest, backColour) >= shell::widgets::contrast(lightest, backColour)
            ? darkest
            : lightest;
    return TextColours{text, backColour};
}
