#pragma once

#include "shell/Confirm.h"

#include <QStringList>
#include <deque>

// The question about changed work (Save, Don't Save, Cancel), answered from a script and recorded,
// never shown.
class TestSaveQuestion : public shell::SaveQuestion
{
public:
    shell::SaveAnswer ask(const QString& question, const QString&) override
    {
        questions.append(question);
        if (answers.empty())
            return answer;
        const shell::SaveAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList questions;
    shell::SaveAnswer answer = shell::SaveAnswer::Cancel; // when no scripted answer is left
    std::deque<shell::SaveAnswer> answers;                // taken first, in order
};

// Installs a TestSaveQuestion for its lifetime and puts the real one back after.
class ScopedTestSaveQuestion
{
public:
    ScopedTestSaveQuestion()
    {
        auto q = std::make_unique<TestSaveQuestion>();
        question = q.get();
        shell::install(std::move(q));
    }
    ~ScopedTestSaveQuestion() { shell::install(std::unique_ptr<shell::SaveQuestion>()); }
    ScopedTestSaveQuestion(const ScopedTestSaveQuestion&) = delete;
    ScopedTestSaveQuestion& operator=(const ScopedTestSaveQuestion&) = delete;

    TestSaveQuestion* question;
};
