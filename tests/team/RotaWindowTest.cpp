#include "WindowTest.h"

#include "shell/Controls.h"
#include "team/RotaWindow.h"

#include <QPushButton>

TEST_F(WindowTest, TheRotaGridAsBuilt)
{
    ListBox* box = RotaWindow::get().Box;
    EXPECT_EQ(box->columnCount(), 7);
    QStringList h;
    for (int i = 0; i < 7; ++i)
        h.append(box->heading(i));
    EXPECT_EQ(h, QStringList({"Name", "inst", "date 1", "date 2", "date 3", "date 4", "note"}));
    EXPECT_EQ(RotaWindow::get().menuItem(QStringLiteral("FilePrintsetup")) != nullptr, true);
}

TEST_F(WindowTest, TheRotaExitGoesBackToTheWelcomeWindow)
{
    RotaWindow& rota = RotaWindow::get();
    rota.show();
    click(rota.ExitButt);
    EXPECT_FALSE(rota.isVisible());
    EXPECT_TRUE(onShow(WindowId::Welcome));
}

TEST_F(WindowTest, TheRotaResetReloadsThePreferencesOnlyOnAShiftClick)
{
    RotaWindow& rota = RotaWindow::get();
    click(rota.resetButt1);
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(seams.messages->shown, QStringList({QStringLiteral("You must Shift click.")}));
    EXPECT_EQ(top.prefsLoads, 0);

    seams.keyState->shift = true;
    click(rota.resetButt1);
    EXPECT_EQ(top.prefsLoads, 1);
    EXPECT_TRUE(rota.isVisible());
}
