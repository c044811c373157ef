#pragma once

#include "platform/Errors.h"
#include "platform/Seams.h"

#include <QStringList>
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

// Test implementations of the data part's seams: they record what the program asked and answer
// from what the test set up, never opening a window. The GUI part's are in TestSeams.h.

class TestMessages : public platform::Messages
{
public:
    void show(const QString& text) override
    {
        shown.append(text);
        if (onShow)
            onShow();
    }
    void beep() override { ++beeps; }
    bool stopOkCancel(const QString& text) override
    {
        okCancelShown.append(text);
        return okCancelAnswer;
    }
    QStringList shown;
    // Run while each message is on show, as a message box on screen takes the activation.
    std::function<void()> onShow;
    int beeps = 0;
    QStringList okCancelShown;   // the stop boxes shown
    bool okCancelAnswer = false; // OK when true
};

class TestRandom : public platform::RandomSource
{
public:
    int inRange(int low, int high) override
    {
        ranges.push_back({low, high});
        if (high < low)
            std::swap(low, high); // as the real source takes the ends in either order
        int v = values.empty() ? low : values.front();
        if (!values.empty())
            values.pop_front();
        return std::clamp(v, low, high);
    }
    std::deque<int> values;
    std::vector<std::pair<int, int>> ranges;
};

class TestClock : public platform::Clock
{
public:
    QDate today() override { return date; }
    qint64 msecsNow() override { return msecs; }
    QDate date = QDate(2026, 12, 14);
    qint64 msecs = 0; // still until the test moves it on
};

// Installs a test implementation of every seam of the data part for its lifetime and puts the
// real ones back after. An error that leaves a handler while no App lives goes to a stand-in for
// the application's event, which shows what that event would show and counts the errors it got
// (standInErrors), so that a test of the whole program can tell that its own event took them.
class ScopedCoreSeams
{
public:
    ScopedCoreSeams();
    ~ScopedCoreSeams();
    ScopedCoreSeams(const ScopedCoreSeams&) = delete;
    ScopedCoreSeams& operator=(const ScopedCoreSeams&) = delete;

    // Lets go of what the test gave the doubles to call (a message's onShow), which may hold its
    // locals or its windows; a double the test already replaced by a real seam is left alone.
    void dropCallbacks();

    TestMessages* messages;
    TestRandom* random;
    TestClock* clock;
    static inline int standInErrors = 0;

private:
    platform::UnhandledErrorEvent m_previousErrorEvent;
};
