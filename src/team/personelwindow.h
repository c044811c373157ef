#pragma once

#include "shell/SvWindow.h"

class LimitedPlainTextEdit;
class QDropEvent;
class QMimeData;
class QLabel;
class QLineEdit;
class QPushButton;

// The members window, with the user profile that other windows read by name.
class personelwindow : public SvWindow
{
    Q_OBJECT
public:
    personelwindow();
    static personelwindow& get() { return WindowAccessor<personelwindow>::get(); }
    static bool exists() { return WindowAccessor<personelwindow>::exists(); }

    void onActivate() override;

    QLabel* label(int i) const; // the label array label(i): objectName "label_<i>"

    QLineEdit* myname;
    QLineEdit* myrole;
    QLineEdit* mychurch;
    LimitedPlainTextEdit* address;
    QPushButton* bakbutt; // off (as made) means automatic backup is on
    QLabel* StaticText1;  // a verse, new on every activation
    QPushButton* closebutt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleAddressDrag(QDropEvent* drop);
};
