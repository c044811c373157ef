#pragma once

#include <QString>
#include <memory>

namespace SVmodule {
// Asks the question with the confirmation dialog and leaves the answer in `sure`.
void checksure(const QString& question);
} // namespace SVmodule

namespace shell {

// The answers to a question about changed work that is about to be let go.
enum class SaveAnswer { Save, DontSave, Cancel };

// Asks whether to save changed work before it is let go, in the desktop's usual form: "Save",
// "Don't Save" and "Cancel", which changes nothing. The real one is a message box over the window
// that asked; tests install one that answers from a script, so that no test opens it.
class SaveQuestion
{
public:
    virtual ~SaveQuestion() = default;
    // `question` is the box's text, `detail` the line under it.
    virtual SaveAnswer ask(const QString& question, const QString& detail) = 0;
};

SaveQuestion& saveQuestion();
void install(std::unique_ptr<SaveQuestion> seam); // nullptr puts the real one back

} // namespace shell
