#pragma once

#include "shell/SvWindow.h"

class QLabel;
class QPushButton;
namespace shell {
class StaticTextButton;
}

namespace app {

// The welcome window: the hub every main window returns to, with the six launchers, "Quit" and
// the link label.
class mainwindow : public shell::SvWindow
{
    Q_OBJECT
public:
    mainwindow();
    static mainwindow& get() { return shell::WindowAccessor<mainwindow>::get(); }
    static bool exists() { return shell::WindowAccessor<mainwindow>::exists(); }

    void onActivate() override;
    bool onKeyDown(QKeyEvent* event) override;

    void PushButton1_Action();
    void StaticText6_MouseEnter();
    void StaticText6_MouseExit();
    void StaticText6_Action();

    QLabel* personel;
    QLabel* rota;
    QLabel* songs;
    QLabel* meeting;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QLabel* myname;
    QLabel* mychurch;
    QLabel* scripture;
    QPushButton* PushButton1;
    QLabel* calendar;
    shell::StaticTextButton* StaticText6;
    QLabel* StaticText7;

    int h = 0; // the height at Open; every activation puts it back

    static const QColor kLauncherHover;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void launch(QLabel* launcher);
};

// Greets a person starting Selvane in a folder that never held its data files (a first start),
// over the welcome window, and leads them from it to "About you" in the members window, to enter
// the name and church their printouts carry; its Close comes back to the welcome window.
void greetFirstStart();
// "%1": the application's folder.
inline const QString kFirstStartGreeting = QStringLiteral(
    "Welcome to Selvane!\n\n"
    "First, please tell Selvane who you are: in the members window that opens now, type your name, "
    "your role and your church under \"About you\". Your church's name heads the sheets, lists and "
    "rotas you print. Then click Close to come back to the welcome window.\n\n"
    "Selvane keeps your songs, members, diary and settings in this folder:\n%1\n"
    "If you have used Selvane before, quit it, copy your files into that folder and start Selvane "
    "again.");

// The address the link label shows and opens.
inline const QString kSelvaneWebAddress = QStringLiteral("https://example.org/selvane");

// Only web addresses leave the program for the browser.
bool isWebAddress(const QString& text);

} // namespace app
