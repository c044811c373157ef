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

    QTemporaryDir m_dir;
};

// The data part's tests: a fresh application folder and test seams for every test. (A test program
// that holds the store also starts every test from fresh program-wide state: test_main.cpp.)
class CoreTest : public ::testing::Test, public TestAppFolder
{
protected:
    ScopedCoreSeams seams;
};

QByteArray fixtureBytes(const QString& name);
QString fixturePath(const QString& name);
