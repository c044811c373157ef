#include "shell/Confirm.h"

#include "platform/Seams.h"
#include "store/SVmodule.h"

#include <QMessageBox>
#include <QPushButton>

namespace SVmodule {
void checksure(const QString& question)
{
    sure = false;
    sure = platform::confirmation().ask(question);
}
} // namespace SVmodule

namespace shell {

namespace {
class RealSaveQuestion : public SaveQuestion
{
public:
    SaveAnswer ask(const QString& question, const QString& detail) override
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Selvane"), question,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        platform::dialogOwner());
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(detail);
        box.button(QMessageBox::Discard)->setText(QStringLiteral("Don't Save"));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel); // and the close box
        switch (box.exec()) {
        case QMessageBox::Save:
            return SaveAnswer::Save;
        case QMessageBox::Discard:
            return SaveAnswer::DontSave;
        default:
            return SaveAnswer::Cancel;
        }
    }
};

std::unique_ptr<SaveQuestion>& installed()
{
    static std::unique_ptr<SaveQuestion> seam;
    return seam;
}
} // namespace

SaveQuestion& saveQuestion()
{
    static RealSaveQuestion real;
    return installed() ? *installed() : real;
}

void install(std::unique_ptr<SaveQuestion> seam)
{
    installed() = std::move(seam);
}

} // namespace shell
