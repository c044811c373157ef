#pragma once

#include "CoreSeams.h"
#include "RecordingGraphics.h"
#include "platformgui/Seams.h"

#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// Test implementations of the GUI part's seams: they record what the program asked and answer
// from what the test set up, never opening a window. The data part's are in CoreSeams.h.

class TestConfirmation : public platform::Confirmation
{
public:
    bool ask(const QString& question) override
    {
        questions.append(question);
        if (answers.empty())
            return answer;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    platform::SaveAnswer askSave(const QString& question, const QString&) override
    {
        saveQuestions.append(question);
        if (saveAnswers.empty())
            return saveAnswer;
        const platform::SaveAnswer a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    QStringList questions;
    bool answer = false;      // when no scripted answer is left
    std::deque<bool> answers; // taken first, in order
    // The questions about changed work (Save, Don't Save, Cancel), answered the same way.
    QStringList saveQuestions;
    platform::SaveAnswer saveAnswer = platform::SaveAnswer::Cancel;
    std::deque<platform::SaveAnswer> saveAnswers;
};

class TestFileDialogs : public platform::FileDialogs
{
public:
    QString openFile(const QString& fileTypeName, const QString& title) override
    {
        requests.append(QStringLiteral("open:") + fileTypeName + QLatin1Char(':') + title);
        return next();
    }
    // The extension, when one is asked for, ends the request: "save:Easter:selvaneBin::.lst". The
    // chosen path is returned as the test gave it, with or without the extension.
    QString saveFile(const QString& suggestedName, const QString& fileTypeName, const QString& title,
                     const QString& extension) override
    {
        requests.append(QStringLiteral("save:") + suggestedName + QLatin1Char(':') + fileTypeName +
                        QLatin1Char(':') + title +
                        (extension.isEmpty() ? QString() : QLatin1Char(':') + extension));
        return next();
    }
    QString chooseFolder(const QString& title) override
    {
        requests.append(QStringLiteral("folder:") + title);
        return next();
    }
    std::deque<QString> names; // the next paths chosen; empty means cancelled
    QStringList requests;

private:
    QString next()
    {
        if (names.empty())
            return {};
        QString n = names.front();
        names.pop_front();
        return n;
    }
};

// Every job is a RecordingGraphics kept alive here after the program lets it go. Unless the test
// sets a size, a job's printable area is that of its paper with 18-point margins.
// One of the three ways a print dialog gives no job, and what the person is told of it.
struct PrintFailure
{
    bool cancel, noPrinter, refused;
    QStringList shown;
};
// Cancel says nothing; no printer and a refused job each tell the window's own `message`.
std::vector<PrintFailure> printFailures(const QString& message);

class TestPrintService : public platform::PrintService
{
public:
    // The next dialogs and jobs fail as `failure` says.
    void failAs(const PrintFailure& failure)
    {
        cancelDialog = failure.cancel;
        noPrinter = failure.noPrinter;
        jobsRefused = failure.refused;
    }

    std::unique_ptr<platform::Graphics> printDialog(const Request& request, bool* cancelled) override;
    std::unique_ptr<platform::Graphics> openPrinter(const Request& request) override;
    bool pageSetup(QString& settings) override;

    bool cancelDialog = false; // the print dialog is cancelled
    bool noPrinter = false;    // no printer: the dialog and the opening without one give nothing
    bool jobsRefused = false;  // a job cannot start when it is finished
    std::optional<double> pageWidth;
    std::optional<double> pageHeight;
    bool confirmPageSetup = true;
    QString pageSetupResult = QStringLiteral("test page setup");
    QStringList pageSetupStarts; // the setup text each page-setup dialog started from
    int dialogs = 0;
    int directOpens = 0;
    std::vector<Paper> papers;            // the paper each dialog or opening started on
    QStringList names;                    // the name each dialog or opening was given
    std::vector<RecordingGraphics*> jobs; // owned through m_owned

private:
    std::unique_ptr<platform::Graphics> newJob(const Request& request);
    std::vector<std::shared_ptr<RecordingGraphics>> m_owned;
};

class TestKeyState : public platform::KeyState
{
public:
    bool keyDown(int macKeyCode) override { return down.count(macKeyCode) > 0; }
    bool shiftDown() override { return shift; }
    bool optionDown() override { return option; }
    bool commandDown() override { return command; }
    bool controlDown() override { return control; }
    std::set<int> down;
    bool shift = false, option = false, command = false, control = false;
};

class TestWebOpener : public platform::WebOpener
{
public:
    void open(const QString& address) override { opened.append(address); }
    QStringList opened;
};

// Installs a test implementation of every seam, the data part's and the GUI part's, for its
// lifetime and puts the real ones back after.
class ScopedTestSeams : public ScopedCoreSeams
{
public:
    ScopedTestSeams();
    ~ScopedTestSeams();

    TestConfirmation* confirmation;
    TestFileDialogs* fileDialogs;
    TestPrintService* printService;
    TestKeyState* keyState;
    TestWebOpener* web;
};
