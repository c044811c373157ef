#pragma once

#include "CoreSupport.h"
#include "TestSeams.h"

#include <functional>
#include <gtest/gtest.h>

// A fresh application folder and test seams for every test. (A test program that holds the store
// also starts every test from fresh program-wide state: test_main.cpp.)
class AppTest : public ::testing::Test, public TestAppFolder
{
protected:
    ~AppTest() override { endTest(seams); }

    // The one print job the recording print service was given; a failure of the test when it was
    // given none or more than one.
    RecordingGraphics& onlyJob();
    // The texts that begin with `start`, in order, of the one print job that `print` makes.
    QStringList printedTexts(const std::function<void()>& print, const QString& start);

    ScopedTestSeams seams;
};
