#include "songs/Songwindow.h"

#include "platform/Fonts.h"
#include "platform/Numbers.h"
#include "store/SVmodule.h"

Songwindow::Songwindow() : SvWindow(QStringLiteral("Songwindow"))
{
    setWindowTitle(QStringLiteral("Selvane - Song Window"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    setFixedSize(792, 543);

    LyricsField = new QPlainTextEdit(central);
    LyricsField->setObjectName(QStringLiteral("LyricsField"));
    LyricsField->setGeometry(16, 81, 389, 378);
    LyricsField->setFont(fonts::widgetFont(QStringLiteral("courier"), 14));
    LyricsField->setReadOnly(true);

    splitfield = new QLineEdit(QStringLiteral("40"), central);
    splitfield->setObjectName(QStringLiteral("splitfield"));
    splitfield->setGeometry(497, 36, 30, 22);

    listCM = new ContextMenu(QStringLiteral("listCM"), this);
    typeCM = new ContextMenu(QStringLiteral("typeCM"), this);
    listfieldCM = new ContextMenu(QStringLiteral("listfieldCM"), this);
    typefieldCM = new ContextMenu(QStringLiteral("typefieldCM"), this);

    Titles = new ListBox(QStringLiteral("Titles"), 1, central);
    Titles->setHeadings({QStringLiteral("Library")});
    Titles->setGeometry(546, 65, 226, 425);
}

void Songwindow::popup()
{
    Titles->deleteAllRows();
    for (int i = 0; i <= SVmodule::songs; ++i)
        Titles->addRow(QString::number(i) + QLatin1Char(' ') + SVmodule::lyrics(SVmodule::fTitle, i));
}

void Songwindow::setLyricsFont(const QString& name)
{
    m_lyricsFont = name;
    LyricsField->setFont(fonts::widgetFont(m_lyricsFont, m_lyricsSize));
}

void Songwindow::setLyricsSize(int size)
{
    m_lyricsSize = size;
    LyricsField->setFont(fonts::widgetFont(m_lyricsFont, m_lyricsSize));
}
