#include "projector/Pjwindow.h"

#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "projector/ProjectorServices.h"
#include "projector/Words.h"
#include "shell/Confirm.h"
#include "shell/Controls.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

Pjwindow::Pjwindow() : SvWindow(QStringLiteral("Pjwindow"))
{
    setWindowTitle(QStringLiteral("Projector"));
    useMainMenu();
    addMenuHandler(QStringLiteral("FileLoadBackup"), [this] { _FileLoadBackup_Action(); });
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(790, 560);

    backdrops = new QComboBox(central);
    backdrops->setObjectName(QStringLiteral("backdrops"));
    backdrops->setGeometry(20, 20, 200, 24);

    fontpopup = new QComboBox(central);
    fontpopup->setObjectName(QStringLiteral("fontpopup"));
    fontpopup->setGeometry(240, 20, 200, 24);

    Slider1 = new QSlider(Qt::Horizontal, central);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(10, 120);
    Slider1->setValue(30);
    Slider1->setGeometry(460, 20, 160, 24);

    fontsizetext = new QLabel(central);
    fontsizetext->setObjectName(QStringLiteral("fontsizetext"));
    fontsizetext->setTextFormat(Qt::PlainText);
    fontsizetext->setGeometry(630, 20, 140, 24);
    connect(Slider1, &QSlider::valueChanged, this, [this] { runHandler([this] { showFontSize(); }); });

    closeallbutt = widgets::button(central, QStringLiteral("closeallbutt"), QStringLiteral("Close All"),
                                   QRect(680, 520, 90, 24));
    connect(closeallbutt, &QPushButton::clicked, this,
            [this] { runHandler([this] { closeallbutt_Action(); }); });

    ListBox1 = new ListBox(QStringLiteral("ListBox1"), 1, central);
    ListBox1->setHeadings({QStringLiteral("Selection")});
    ListBox1->setFont(fonts::widgetFont(QStringLiteral("times"), 12, true));
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setGeometry(9, 56, 165, 272);

    // Open
    move(5, 50);
    showFontSize();
    navigation::hide(WindowId::Meetings);
}

void Pjwindow::showFontSize()
{
    fontsizetext->setText(QStringLiteral("Font size:") + QString::number(Slider1->value()));
}

bool Pjwindow::onKeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    hide();
    if (Words::exists())
        Words::get().hide();
    navigation::show(WindowId::Welcome);
    return true;
}

void Pjwindow::_FileLoadBackup_Action()
{
    SVmodule::checksure(QStringLiteral("Load the bakup file?"));
    if (SVmodule::sure)
        SVmodule::LoadLybak();
}

void Pjwindow::closeallbutt_Action()
{
    navigation::show(WindowId::Welcome);
    close(); // the desk is made afresh the next time it is used
}

namespace projector {
void setMeetingList(const QStringList& rows)
{
    Pjwindow::get().ListBox1->setRows(rows);
}
} // namespace projector
