#pragma once

#include "shell/Controls.h"
#include "shell/SvWindow.h"
#include "shell/TypeAhead.h"

#include <vector>

namespace shell {
class LimitedPlainTextEdit;
}
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace store::userprofile {
struct Profile;
}

namespace team {

// The members window: the card file of the team's members, one card on show in five fields, the
// list of every card, the user profile and the navigation to the other main windows. It browses
// or edits; it is editing while "Edit Safe" (`confirmbutt`) is enabled.
class personelwindow : public shell::SvWindow
{
    Q_OBJECT
public:
    personelwindow();
    static personelwindow& get() { return shell::WindowAccessor<personelwindow>::get(); }
    static bool exists() { return shell::WindowAccessor<personelwindow>::exists(); }

    // The captions label(0) ... label(10) (there is no label(5)): objectName "label_<i>".
    QLabel* label(int i) const;

    // Shows card `current`, first moved into the cards' range, in the five card fields.
    void display();
    void alloff(); // the list and the buttons for editing
    void allon();  // ... and for browsing
    // Sorts the cards by name or role (as `sortbutt` says), lists every card and selects the row
    // of card `current`, which goes with its card: the window stays on the card it showed. Marks
    // the cards changed.
    void sort();
    void stripcr(int member); // the card's address on one line, into temp(0)
    void member_Change();

    // The profile fields take the program's profile (set elsewhere: the preferences).
    void showProfile(const store::userprofile::Profile& profile);
    // The next activation puts the keyboard in the profile's name field instead of the card's: for
    // a person who has yet to say who they are.
    void leadToProfile() { m_toProfile = true; }

    // The automatic-backup toggle's value: true while automatic backup is off. The members backup
    // writer asks it through the store's hooks, and nothing else does.
    bool bakbuttValue() const { return m_bakbuttValue; }

    // The buttons' handlers, as a click runs them.
    void editbutt_Action();
    void confirmbutt_Action();
    void bakbutt_Action();
    void sortbutt_Action();
    void Cancel_Action();
    void meetingbutt_Action();
    void songbutt_Action();
    void rotabutt_Action();
    void calbutt_Action();

    // The menu commands (membersmenu.h), by item name.
    void filesavemain_Action();
    void filesavebackup_Action();
    void fileloadbackup_Action();
    void FilePageSetup_Action();
    void EditSelectAll_Action();
    void membersaddnew_Action();
    void membersdelete_Action();
    void svHelp_Action();
    void _print1_Action();   // "Print Visible Member"
    void _printall_Action(); // "Print All Members"

    // Every activation returns the card column to browsing, lists and sorts the cards and picks a
    // verse; it shows the card of the list's first row, or the card that was open for typing. But
    // the close of one of the program's own dialogs (a message, a question, a print dialog) is no
    // coming back to the window, and leaves the card and the list as the command behind it left
    // them: a card opened for typing stays open.
    void onActivate() override;
    // Browse mode only: a letter or a blank searches the list by role, and the Help key shows the
    // help viewer. Escape presses "Close". No other key is reported as handled.
    bool onKeyDown(QKeyEvent* event) override;
    bool onClose() override;
    void enableMenuItems() override;

    // The card column.
    QLineEdit* name;
    shell::LimitedPlainTextEdit* address;
    QLineEdit* phone;
    QLineEdit* email;
    QLineEdit* role;
    QPushButton* confirmbutt; // "Edit Safe"
    QPushButton* editbutt;    // "Edit"
    QPushButton* Cancel;      // "Close", the window's cancel button
    QPushButton* meetingbutt;
    QPushButton* songbutt;
    QPushButton* rotabutt;
    QPushButton* calbutt;
    QFrame* Separator2;
    // The user profile, which they write through to the program's (store/UserProfile.h).
    QLineEdit* myname;
    QLineEdit* myrole;
    QLineEdit* mychurch;
    QPushButton* bakbutt;  // a push button: its handler switches bakbuttValue()
    QPushButton* sortbutt; // checked: the cards are sorted by role
    shell::ListBox* member;
    QLabel* StaticText1; // a verse, new on every activation
    QLabel* StaticText2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CardField
    {
        QWidget* widget;
        int field;          // of the member card
        int focusCode;      // what `windowflag` records
        bool removeCr;      // one-line fields keep no line ends
        bool consumeReturn; // Return never enters the field
        bool mustBeFilled;  // leaving it empty beeps
        bool titleCase;     // title case when left
    };

    shell::TypeAhead m_typed; // letters typed together search the roles

    void buildControls();
    void installCommands();
    const CardField* cardFieldOf(const QObject* widget) const;
    bool cardFieldEvent(const CardField& f, QEvent* event);
    bool profileFieldEvent(QLineEdit* field, QEvent* event);
    void leaveCardField(const CardField& f, QWidget* nowFocused);
    void storeCardField(const CardField& f);
    QString cardText(const QWidget* field) const; // CR line ends
    void setCardText(QWidget* field, const QString& text);
    void setCardsWritable(bool writable);
    bool isWritable(const QWidget* field) const;
    void fillList(const QStringList& rows);
    void selectRow(int row);
    void profileChanged();
    bool handleAddressDrag(QDropEvent* drop);
    // Writes the members backup while automatic backup is on. A backup that fails is told, and
    // false returned.
    bool backUpCards();

    std::vector<CardField> m_cardFields;
    bool m_showing = false;        // display() is filling the fields: nothing is stored
    bool m_showingProfile = false; // showProfile() is filling the profile fields
    bool m_bakbuttValue = false;
    bool m_toProfile = false;
};

} // namespace team
