#include "WindowTest.h"

#include "store/SVmodule.h"
#include "transpose/TransposeServices.h"
#include "transpose/twindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TEST_F(WindowTest, TheTransposeWindowWorksOnTheCurrentSong)
{
    SVmodule::lyrics.redim(17, 1);
    SVmodule::songs = 1;
    SVmodule::current = 1;
    SVmodule::lyrics(SVmodule::fChords, 1) = QStringLiteral("G") + SVmodule::cr + QStringLiteral("Line");
    SvWindow* songWindow = navigation::window(WindowId::Songs);
    songWindow->move(songWindow->x(), 77);
    twindow& t = twindow::get();
    QStringList rows;
    for (int i = 0; i < t.tmenu->count(); ++i)
        rows.append(t.tmenu->itemText(i));
    EXPECT_EQ(rows, QStringList({"none", "up 1", "up 2", "up 3", "up 4", "up 5", "up 6", "up 7", "up 8",
                                 "up 9", "up 10", "up 11"}));
    EXPECT_EQ(t.y(), 77); // the song window's top

    t.nkfield->setText(QStringLiteral("Ab"));
    t.onActivate();
    EXPECT_EQ(t.viewfield->toPlainText(), QStringLiteral("G\nLine"));
    EXPECT_TRUE(t.nkfield->text().isEmpty());

    EXPECT_FALSE(t.keepbutt->isEnabled());
    EXPECT_FALSE(t.printbutt->isEnabled());
    t.newfield->setPlainText(QStringLiteral("A\nLine\n"));
    EXPECT_TRUE(t.keepbutt->isEnabled());
    EXPECT_TRUE(t.printbutt->isEnabled());
    t.nkfield->setText(QStringLiteral("A"));
    t.show();
    SVmodule::SongHasChanged = false;
    click(t.keepbutt);
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fChords, 1),
              QStringLiteral("A") + SVmodule::cr + QStringLiteral("Line"));
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fKey, 1), QStringLiteral("A"));
    EXPECT_TRUE(SVmodule::SongHasChanged); // so Quit saves the kept transposition
    EXPECT_FALSE(t.isVisible());

    t.newfield->clear();
    EXPECT_FALSE(t.keepbutt->isEnabled());
    t.show();
    click(t.closebutt);
    EXPECT_TRUE(t.viewfield->toPlainText().isEmpty());
    EXPECT_FALSE(t.isVisible());
}

TEST_F(WindowTest, TheSongWindowHandsOverTitleAndKeyWithNoAmountAndNoResult)
{
    twindow& t = twindow::get();
    t.tmenu->setCurrentIndex(3);
    t.newfield->setPlainText(QStringLiteral("old result"));
    SvWindow& w = transpose::windowFor(QStringLiteral("Amazing Grace"), QStringLiteral("G"));
    EXPECT_EQ(&w, &t);
    EXPECT_EQ(t.tfield->text(), QStringLiteral("Amazing Grace"));
    EXPECT_EQ(t.kfield->text(), QStringLiteral("G"));
    EXPECT_EQ(t.tmenu->currentIndex(), 0);
    EXPECT_TRUE(t.newfield->toPlainText().isEmpty());
}
