#pragma once

#include "shell/SvWindow.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace team {

// The rota's headings dialog: five fields for the headings of the grid's columns 2 to 6, filled
// from the grid whenever the dialog comes to the front. "Keep" puts them into the grid and marks
// the preferences changed; "Cancel", Escape and the close box change nothing.
class Headingswindow : public shell::SvWindow
{
    Q_OBJECT
public:
    Headingswindow();
    static Headingswindow& get() { return shell::WindowAccessor<Headingswindow>::get(); }
    static bool exists() { return shell::WindowAccessor<Headingswindow>::exists(); }

    // heading1field ... heading5field, which edit grid columns 2 to 6.
    QLineEdit* headingField(int k) const;

    void yesbutt_Action();
    void nobutt_Action();
    void onActivate() override;
    bool onKeyDown(QKeyEvent* event) override;

    QLineEdit* heading1field;
    QLineEdit* heading2field;
    QLineEdit* heading3field;
    QLineEdit* heading4field;
    QPushButton* nobutt;
    QPushButton* yesbutt;
    QLineEdit* heading5field;

private:
    std::array<QLineEdit*, 5> fields() const;
};

} // namespace team
