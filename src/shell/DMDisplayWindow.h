#pragma once

#include "shell/SvWindow.h"

#include <QImage>

class QComboBox;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QTextEdit;

namespace shell {

class HelpCanvas;

// The help viewer: a popup of topics, the chosen topic's text with its picture beside it, and a
// button that prints the topic. The help folder is read when the window is made (see
// HelpTopics.h); closing the window by its close box makes the next opener read it again.
class DMDisplayWindow : public SvWindow
{
    Q_OBJECT
public:
    DMDisplayWindow();
    static DMDisplayWindow& get() { return WindowAccessor<DMDisplayWindow>::get(); }
    static bool exists() { return WindowAccessor<DMDisplayWindow>::exists(); }

    void getTopics();
    void scalePicture();
    void PopupMenu1_Change();
    void PushButton2_Action();

    // The help folder found beside the application; empty when none was found.
    const QString& projectFolder() const { return m_projectFolder; }
    // The picture of the topic last shown with one (null when that file was no picture).
    const QImage& thePicture() const { return m_thePicture; }
    int destW() const { return m_destW; }
    int destH() const { return m_destH; }

    QTextEdit* EditField1() const { return m_text; }
    QComboBox* PopupMenu1() const { return m_popup; }
    QWidget* Canvas2() const;
    QPushButton* PushButton2() const { return m_print; }

    bool onKeyDown(QKeyEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Event_Open();
    void Canvas2_Paint(QPainter& painter);
    void placeTextArea(int left, int width);
    void followWindowSize();

    QTextEdit* m_text = nullptr;
    QLabel* m_topicLabel = nullptr;
    QComboBox* m_popup = nullptr;
    HelpCanvas* m_canvas = nullptr;
    QGroupBox* m_box = nullptr;
    QPushButton* m_print = nullptr;

    QString m_projectFolder;
    QImage m_thePicture;
    int m_destW = 0;
    int m_destH = 0;
    int m_textRightGap = 14; // the text area keeps its distance from the right and bottom edges
    int m_textBottomGap = 14;
};

} // namespace shell
