#pragma once

#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <limits>

class QLineEdit;

namespace shell {

// How much text a field takes: characters, and the UTF-8 bytes of it a file keeps.
struct TextLimit
{
    static constexpr int kNone = std::numeric_limits<int>::max();
    int chars = kNone;
    int bytes = kNone;
};

// A text the program's binary files keep behind one length byte: at most that many UTF-8 bytes,
// and at most `chars` characters where the field has a limit of its own. What such a field shows
// is then what its file keeps.
TextLimit storedText(int chars = TextLimit::kNone);

// The longest start of `inserted` that fits the limit beside `kept` (the text the edit leaves),
// cut between two characters, never inside one nor between a letter and its accents. Empty when
// `kept` alone already fills the limit.
QString fitting(const QString& kept, const QString& inserted, TextLimit limit);

// Typing limits: typing, pasting and dropping into the field insert as much as fits, while text
// the program puts there (from a file, for one) may be longer and is never cut. An edit that
// shortens a text that is too long is allowed, so such a text can still be corrected.
void limitTyping(QLineEdit* field, TextLimit limit);
void limitTyping(QLineEdit* field, int maxChars); // characters alone

// For rows of a list edited in place: the editor a row opens takes its typing limit.
class LimitedItemDelegate : public QStyledItemDelegate
{
public:
    LimitedItemDelegate(TextLimit limit, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    TextLimit m_limit;
};

class LimitedPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    LimitedPlainTextEdit(const QString& objectName, TextLimit limit, QWidget* parent = nullptr);
    TextLimit limit() const { return m_limit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString fittingAtCursor(const QString& inserted) const; // what fits in place of the selection
    TextLimit m_limit;
};

} // namespace shell
