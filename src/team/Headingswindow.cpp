/*
 * Builds the headings dialog: five single-line fields and two buttons, and carries headings
 * between the fields and the rota grid. onActivate copies team::rotaHeadings() into the fields
 * each time the dialog comes forward, so anything typed and not kept is replaced. Keep reads the
 * fields back in the same order, hands them to setRotaHeadings, hides the dialog and marks the
 * preferences changed. Cancel and Escape only hide it.
 */
#include "team/Headingswindow.h"

#include "platform/Errors.h"
#include "shell/TextLimits.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "team/TeamServices.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace team {

Headingswindow::Headingswindow() : shell::SvWindow(QStringLiteral("Headingswindow"))
{
    setWindowTitle(QStringLiteral("Headings"));
    setDialog(true);
    auto* c = new QWidget(this);
    c->setObjectName(QStringLiteral("central"));
    setCentralWidget(c);

    const QString system = QStringLiteral("System");
    const QString times = QStringLiteral("Times");
    const auto field = [&](const char* name, int top) {
        QLineEdit* f = shell::widgets::lineEdit(c, QLatin1String(name), {14, top, 125, 22}, system, 12);
        shell::limitTyping(f, shell::storedText()); // the preferences and the rota files keep them
        return f;
    };
    heading1field = field("heading1field", 19);
    heading2field = field("heading2field", 46);
    heading3field = field("heading3field", 72);
    heading4field = field("heading4field", 98);
    nobutt = shell::widgets::button(c, QStringLiteral("nobutt"), QStringLiteral("Cancel"), {14, 153, 60, 20},
                                    times, 12);
    yesbutt = shell::widgets::button(c, QStringLiteral("yesbutt"), QStringLiteral("Keep"), {79, 153, 60, 20},
                                     times, 12);
    // The fifth field is made after the buttons, but fields() still lists it fifth, so its index
    // matches the fifth heading.
    heading5field = field("heading5field", 125);
    // The captions run from "Heading 1" to "Heading 5" because k starts at 0.
    for (size_t k = 0; k < fields().size(); ++k) // no caption stands beside them
        fields()[k]->setAccessibleName(QStringLiteral("Heading %1").arg(k + 1));

    connect(nobutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { nobutt_Action(); }); });
    connect(yesbutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { yesbutt_Action(); }); });

    setLayoutSize({156, 183});
}

// This order is the headings' order: field 0 maps to heading 0 in both onActivate and
// yesbutt_Action.
std::array<QLineEdit*, 5> Headingswindow::fields() const
{
    return {heading1field, heading2field, heading3field, heading4field, heading5field};
}

QLineEdit* Headingswindow::headingField(int k) const
{
    // Numbering starts at 1, so k = 3 gives fields()[2], which is heading3field. Any k outside 1
    // to 5 throws instead of reading past the array.
    if (k < 1 || k > 5)
        throw platform::OutOfBoundsError(QStringLiteral("no heading field %1").arg(k));
    return fields()[size_t(k - 1)];
}

// Whatever was typed and not kept gives way to the grid's headings.
void Headingswindow::onActivate()
{
    const team::RotaHeadings& h = team::rotaHeadings(); // the grid's, as it writes them through
    // Heading i fills field i. Whatever was typed earlier is overwritten.
    for (size_t i = 0; i < h.size(); ++i)
        fields()[i]->setText(h[i]);
}

// Taken as typed: empty or repeated headings are the user's to give.
void Headingswindow::yesbutt_Action()
{
    team::RotaHeadings h;
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = fields()[i]->text();
    team::setRotaHeadings(h); // and the grid's
    hide();
    // The flag is set only on Keep, so Cancel leaves the stored preferences untouched.
    SVmodule::prefshavechanged = true;
}

void Headingswindow::nobutt_Action()
{
    hide();
}

bool Headingswindow::onKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Clicking the button sends Escape down the same handler path as Cancel, not a separate
        // one.
        nobutt->click();
        // True claims the Escape key. Every other key returns false and is left to the caller.
        return true;
    }
    return false;
}

} // namespace team
