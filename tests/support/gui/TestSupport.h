#pragma once

#include "Printers.h"
#include "TestSeams.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh application folder, fresh program-wide state and test seams for every test.
class AppTest : public ::testing::Test
{
protected:
    AppTest();
    ~AppTest() override;

    QString appPath(const QString& name) const; // a file inside the application folder
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    void copyFixture(const QString& fixture, const QString& asName = {}) const; // from tests/data
    // Every item of the application folder with its size and when it was last written, to show
    // that nothing in it was written.
    QStringList folderListing() const;

    // The one print job the recording print service was given; a failure of the test when it was
    // given none or more than one.
    RecordingGraphics& onlyJob();

    QTemporaryDir m_dir;
    ScopedTestSeams seams;
};

QByteArray fixtureBytes(const QString& name);
QString fixturePath(const QString& name);
