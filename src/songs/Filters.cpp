#include "songs/Filters.h"

Filters::Filters() : SvWindow(QStringLiteral("Filters"))
{
    setWindowTitle(QStringLiteral("Filter Editor"));
    setHideOnClose(true);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(441, 252);

    songtypes = new ListBox(QStringLiteral("songtypes"), 1, central);
    songtypes->setHeadings({QStringLiteral("Song Types")});
    songtypes->setGeometry(20, 14, 193, 158);
    Listnames = new ListBox(QStringLiteral("Listnames"), 1, central);
    Listnames->setHeadings({QStringLiteral("List Names")});
    Listnames->setGeometry(225, 14, 194, 158);
}
