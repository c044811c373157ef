#pragma once

#include "CoreSeams.h"
#include "Printers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh application folder for as long as it lives, and the ways a test writes and reads in it.
class TestAppFolder
{
public:
    TestAppFolder();
    ~TestAppFolder();
    TestAppFolder(const TestAppFolder&) = delete;
    TestAppFolder& operator=(const TestAppFolder&) = delete;

    QString appPath(const QString& name) const; // a file inside the application folder
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    void copyFixture(const QString& fixture, const QString& asName = {}) const; // from tests/data
    // Every item of the application folder with its size and when it was last written, to show
    // that nothing in it was written.
    QStringList folderListing() const;
    // The same but for the guard the starts take in turn, which the first start on a folder makes
    // whatever it then finds.
    QStringList listingBesideTheGuard() const;

    QTemporaryDir m_dir;
};

// The end of every test, however it ended (a failed ASSERT returns past the test's own clean-up,
// so whatever a test installs is taken back by its fixture): the callbacks it gave the seams'
// doubles are let go, then what it left in Qt's own state runs now, not in the next test, while
// the doubles still answer it and the application folder is still its own. A fixture calls it
// once it has taken back the rest (its windows, its hooks), before its doubles go.
void endTest(ScopedCoreSeams& seams);

// The data part's tests: a fresh application folder and test seams for every test. (A test program
// that holds the store also starts every test from fresh program-wide state: test_main.cpp.)
class CoreTest : public ::testing::Test, public TestAppFolder
{
protected:
    ~CoreTest() override { endTest(seams); }

    ScopedCoreSeams seams;
};

QByteArray fixtureBytes(const QString& name);
QString fixturePath(const QString& name);
