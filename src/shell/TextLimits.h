#pragma once

#include <QPlainTextEdit>

class QLineEdit;

// Typing limits: a person cannot type or paste a field beyond its limit, while text the program
// puts there (from a file, for one) may be longer and is never cut.
void limitTyping(QLineEdit* field, int maxChars);

class LimitedPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    LimitedPlainTextEdit(const QString& objectName, int maxChars, QWidget* parent = nullptr);
    int maxChars() const { return m_max; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int roomFor(int inserted) const; // how many of the inserted characters fit
    int m_max;
};
