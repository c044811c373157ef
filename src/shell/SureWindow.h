#pragma once

#include "platformgui/Seams.h"
#include "shell/SvWindow.h"

class QLabel;
class QPushButton;

namespace shell {

// The yes/no question window. One instance, reused for every question; answering hides it, the
// close box closes it and the next question makes it afresh.
class SureWindow : public SvWindow
{
    Q_OBJECT
public:
    SureWindow();
    static SureWindow& get() { return WindowAccessor<SureWindow>::get(); }
    static bool exists() { return WindowAccessor<SureWindow>::exists(); }

    // The first steps of a question: `sure` cleared, the question put in place.
    void prepare(const QString& question);

    void doitbutt_Action();
    void cancelbutt_Action();

    QLabel* Canvas1;
    QLabel* surefield;
    QPushButton* cancelbutt;
    QPushButton* doitbutt;

protected:
    bool onKeyDown(QKeyEvent* event) override;
};

// The confirmation the program uses at run time: the question window, shown modally.
class WindowConfirmation : public platform::Confirmation
{
public:
    bool ask(const QString& question) override;
    platform::SaveAnswer askSave(const QString& question, const QString& detail) override
    {
        return platform::askSaveInMessageBox(question, detail);
    }
};

} // namespace shell
