#pragma once

#include "shell/SvWindow.h"

class QLabel;
class QTimer;

namespace app {

// The last window: greets the user by the first word of the profile name and ends the program
// one and a half seconds later.
class goodbye : public shell::SvWindow
{
    Q_OBJECT
public:
    goodbye();
    static goodbye& get() { return shell::WindowAccessor<goodbye>::get(); }
    static bool exists() { return shell::WindowAccessor<goodbye>::exists(); }

    void onActivate() override;
    void Timer1_Action();

    QLabel* StaticText1;
    QLabel* StaticText2;
    QTimer* Timer1;
    QLabel* StaticText3;

protected:
    void showEvent(QShowEvent* event) override;
};

// "Goodbye " and the leading characters of the name up to and including its first blank.
QString goodbyeGreeting(const QString& name);

} // namespace app
