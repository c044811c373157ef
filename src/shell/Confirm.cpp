/*
 * Routes yes/no and save questions through the platform's confirmation dialog, and turns a save
 * answer into whether the caller may go on.
 */
#include "shell/Confirm.h"

#include "platformgui/Seams.h"
#include "store/SVmodule.h"

namespace SVmodule {
void checksure(const QString& question)
{
    sure = false;
    sure = platform::confirmation().ask(question);
}
} // namespace SVmodule

namespace shell {
bool offerToSave(bool changed, const QString& question, const QString& detail,
                 const std::function<bool()>& save)
{
    if (!changed)
        return true;
    switch (platform::confirmation().askSave(question, detail)) {
    case platform::SaveAnswer::Save:
        return save();
    case platform::SaveAnswer::DontSave:
        return true;
    case platform::SaveAnswer::Cancel:
        break;
    }
    // Cancel, or any answer the switch does not match, stops the caller.
    return false;
}
} // namespace shell
