#pragma once

#include "printing/PreviewPage.h"
#include "shell/SvWindow.h"

#include <QComboBox>
#include <QSlider>

namespace platform {
class Graphics;
}
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace printing {

// A settings slider whose press the window takes over: a drag sets the value from the pointer's
// place, one unit a pixel from the slider's left edge.
class TrackSlider : public QSlider
{
    Q_OBJECT
public:
    TrackSlider(const QString& objectName, int minimum, int maximum, int value, QWidget* parent);

signals:
    void MouseDown();
    void MouseDrag(int x);
    void MouseUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_held = false;
};

// A small arrow triangle that steps a value once a press: facing right to increase, left to
// decrease. A contextual click (right button, or Ctrl held) asks for a larger step.
class StepTriangle : public QWidget
{
    Q_OBJECT
public:
    StepTriangle(const QString& objectName, bool facingLeft, const QRect& at, QWidget* parent);

signals:
    void MouseDown(bool contextual);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_facingLeft;
};

// The font list: it reports a press, and the pointer leaving it once its menu is closed.
class FontPopup : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void hidePopup() override;

signals:
    void MouseDown();
    void MouseExit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The print preview: the song on show as its page will print, at half the printed scale, with its
// own print settings (song record fields 10 to 17), the sheet's options, the chord colour, and the
// paper choice that every printout of the program reads.
class pwindow : public shell::SvWindow
{
    Q_OBJECT
public:
    pwindow();
    static pwindow& get() { return shell::WindowAccessor<pwindow>::get(); }
    static bool exists() { return shell::WindowAccessor<pwindow>::exists(); }

    void onActivate() override;
    bool onKeyDown(QKeyEvent* event) override;
    bool onClose() override;

    void display(); // loads the song `current` into the controls, in the mode on show
    void Canvas1_Paint(platform::Graphics& g);

    Paper paper() const;
    bool chordsMode() const;
    // What the controls say, laid out for `paper`: the canvas's own, or that of the job printing.
    preview::PageOptions pageOptions(Paper paper) const;
    preview::Body body() const;

    // The settings in force for the song on show, in preview points.
    float fontsize() const { return m_fontsize; }
    int leftmargin() const { return m_leftmargin; }
    int topmargin() const { return m_topmargin; }
    bool edit() const { return m_edit; }

    QWidget* Canvas1;
    QGroupBox* GroupBox1;
    QRadioButton* ukbutt;  // on: A4
    QRadioButton* usabutt; // on: US Letter
    QPlainTextEdit* EditField1;
    QPushButton* closeButt;
    QPushButton* keepbutt;
    QPushButton* print1butt;
    QPushButton* printallbutt;
    QPushButton* chordbutt; // down: Chords mode
    QPushButton* prevbutt;
    QPushButton* nextbutt;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox10;
    QRadioButton* titleonbutt;
    QRadioButton* titleoffbutt;
    QRadioButton* boldonbutt;
    QRadioButton* boldoffbutt;
    QRadioButton* copywrightonbutt;
    QRadioButton* copywrightoffbutt;
    QRadioButton* cclionbutt;
    QRadioButton* cclioffbutt;
    QRadioButton* redbutt;
    QRadioButton* bluebutt;
    QRadioButton* greenbutt;
    QCheckBox* printfootbutt;
    TrackSlider* fontslider;
    TrackSlider* lmslider;
    TrackSlider* tmslider;
    QSlider* Slider1; // the editor's text size
    QLineEdit* storedfontfield;
    QLineEdit* storedleftmarginfield;
    QLineEdit* storedtopmarginfield;
    FontPopup* fontselect;
    QLabel* songid;

private:
    // The three settings a slider, its triangles and its stored field hold.
    enum Setting { Size, Left, Top };
    struct SettingControls
    {
        TrackSlider* slider;
        QLineEdit* stored;
        int chordField;
        int textField;
        preview::Range range;
        double stepOfFiveAbove; // a down triangle's thresholds
        double stepOfOneAbove;
    };

    void buildControls();
    void buildSetting(Setting s, TrackSlider* slider, QLineEdit* stored, StepTriangle* dec,
                      StepTriangle* inc);
    QRadioButton* radio(const char* name, const QString& caption, const QRect& at, QButtonGroup* group,
                        const QString& font = QStringLiteral("times"));

    double settingValue(Setting s) const;
    void setSettingValue(Setting s, double value);
    void slider_ValueChanged(Setting s);
    void stored_TextChange(Setting s);
    void slider_MouseDrag(Setting s, int x);
    void slider_MouseUp(Setting s);
    void triangle_MouseDown(Setting s, bool up, bool contextual);
    void Slider1_ValueChanged();
    void tsstep(bool up, bool contextual);
    void fontselect_Change();
    void fontselect_MouseExit();
    void writeSetting(int chordField, int textField, const QString& value);
    void setPaperHeights();
    void repaintCanvas();

    void closeButt_Action();
    void print1butt_Action();
    void printallbutt_Action();
    void keepbutt_Action();
    void chordbutt_Action();
    void prevbutt_Action();
    void nextbutt_Action();
    void EditField1_TextChange();

    SettingControls m_settings[3];
    float m_fontsize = 10;
    int m_leftmargin = 10;
    int m_topmargin = 20;
    QString m_list; // the editor's text, every line end a CR
    bool m_edit = false;
    int m_editorSize = 10;
};

// The editor's text for a song, CR-separated: the words exactly as stored, or the chord version
// with a line end after its last line (printing draws a chord line only once it reaches its end).
// The song record is not changed.
QString previewText(int song, bool chords);

} // namespace printing
