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
