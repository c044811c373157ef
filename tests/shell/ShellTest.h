#pragma once

#include "TestSupport.h"

#include "shell/SvWindow.h"

#include <QByteArray>
#include <QString>
#include <QTest>

// Every shell test starts with no window made, the preferences as at a fresh start, the real
// save routines in place and the program's end recorded instead of done.
class ShellTest : public AppTest
{
protected:
    ShellTest();
    ~ShellTest() override;

    static void destroyAllWindows();
    void copyFixtureFolder(const QString& folder); // every file of tests/data/shell/<folder>

    int programEnds = 0;
};

// A left click as a person makes it, on a widget.
inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}
