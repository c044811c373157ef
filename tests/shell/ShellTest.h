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
    // The data-file routines are still placeholders on this branch: nothing is read or written.
    static bool dataFilesArePlaceholders();

    int programEnds = 0;
};

#define SKIP_WITHOUT_DATA_FILES()                                                                            \
    do {                                                                                                     \
        if (dataFilesArePlaceholders())                                                                      \
            GTEST_SKIP() << "the data-file routines are not in this build yet";                              \
    } while (false)

// A left click as a person makes it, on a widget.
inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}
