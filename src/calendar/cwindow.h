#pragma once

#include "shell/SvWindow.h"

#include <array>

namespace platform {
class Graphics;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace calendar {

// The diary: the 31 day notes of the month chosen in `month`, every change of a day field written
// straight back into the calendar table. Every month has 31 days and no year. It saves the table
// by hand, when it leaves the front and when it is closed while the table is marked changed, and
// takes over the main bar's "Save File".
class cwindow : public shell::SvWindow
{
    Q_OBJECT
public:
    static constexpr int kDays = 31;
    static constexpr int kMonths = 12;

    cwindow();
    static cwindow& get() { return shell::WindowAccessor<cwindow>::get(); }
    static bool exists() { return shell::WindowAccessor<cwindow>::exists(); }

    // The control arrays; objectNames "textfield_<i>", "label_<i>", "printbutt_<i>", "delbutt_<i>".
    QLineEdit* textfield(int i) const;
    QLabel* label(int i) const;
    QPushButton* printbutt(int i) const; // 0 "Print Month", 1 "Print Year"
    QPushButton* delbutt(int i) const;   // 0 "Deletet Month", 1 "Deletet Year"

    void display(); // the shown month's entries into the day fields
    void printcal(platform::Graphics& g);

    void textfield_TextChange(int index);
    void month_Change();
    void savebutt_Action();
    void printbutt_Action(int index);
    void delbutt_Action(int index);
    void loadbakbutt_Action();
    void _FileSave_Action();

    void onActivate() override;
    void onDeactivate() override;
    bool onClose() override;
    bool onKeyDown(QKeyEvent* event) override;
    void enableMenuItems() override;

    QComboBox* month;
    QPushButton* loadbakbutt;
    QPushButton* savebutt;
    QPushButton* exitbutt;
    QPushButton* personelbutt;
    QPushButton* songbutt;
    QPushButton* rotabutt;
    QPushButton* meetingbutt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    bool textfield_MouseDown(int index);
    void textfield_KeyDown();
    void savebutt_MouseDown();
    bool delbutt_MouseDown(int index);
    void selectMonth(int m);

    std::array<QLineEdit*, kDays> m_textfields{};
    std::array<QLabel*, kDays> m_labels{};
    std::array<QPushButton*, 2> m_printbutts{};
    std::array<QPushButton*, 2> m_delbutts{};
};

} // namespace calendar
