/*
 * The help viewer window. The constructor places fixed-size controls, then Event_Open finds the
 * help folder beside the application, and getTopics fills the topic popup and shows its first
 * topic. Choosing a topic clears the text and loads the topic's text file and optional picture.
 * The picture is fitted into the hidden group box's size and painted by the canvas, with the text
 * area moved to its right. Resizing stretches the text area, keeping its right and bottom gaps,
 * and moves the Print button. Print sends the text area's document to help::printTopic.
 */
#include "shell/DMDisplayWindow.h"

#include "platform/AppFolder.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platformgui/Fonts.h"
#include "platformgui/Graphics.h"
#include "platformgui/Seams.h"
#include "shell/HelpTopics.h"
#include "shell/Placement.h"
#include "shell/Widgets.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>

namespace shell {

// The canvas beside the text that shows a topic's picture.
class HelpCanvas : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> onPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // With no handler set, the canvas paints nothing.
        if (onPaint)
            platform::runHandler([&] { onPaint(painter); });
    }
};

namespace {
constexpr int kWindowWidth = 570;
constexpr int kWindowHeight = 361;
// The top edge shared by the text area and the picture canvas; followWindowSize keeps the text
// area there.
constexpr int kTextTop = 40;
// The gap between the Print button's right edge and the window's right edge, kept on every resize.
constexpr int kPrintRightGap = 14;
} // namespace

DMDisplayWindow::DMDisplayWindow() : SvWindow(QStringLiteral("DMDisplayWindow"))
{
    setWindowTitle(QString());
    setDialog(true);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("DMDisplayWindowContent"));
    setCentralWidget(central);

    const QFont geneva = platform::fonts::widgetFont(QStringLiteral("Geneva"), 10);

    m_text = new QTextEdit(central);
    m_text->setObjectName(QStringLiteral("EditField1"));
    m_text->setDocument(new help::TopicDocument(m_text));
    m_text->setReadOnly(true);
    m_text->setFont(geneva);
    m_text->document()->setDefaultFont(geneva);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::Base, Qt::white);
    textPalette.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(textPalette);
    // 13 + 543 = 556 leaves 14 pixels on the right of the 570-wide window, and 40 + 307 = 347
    // leaves 14 below 361; these match the default m_textRightGap and m_textBottomGap.
    m_text->setGeometry(13, kTextTop, 543, 307);

    m_topicLabel = new QLabel(QStringLiteral("Topic:"), central);
    m_topicLabel->setObjectName(QStringLiteral("StaticText1"));
    m_topicLabel->setTextFormat(Qt::PlainText);
    m_topicLabel->setFont(platform::fonts::widgetFont(QStringLiteral("Geneva"), 10, true));
    QPalette labelPalette = m_topicLabel->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(0x00, 0x01, 0x01));
    m_topicLabel->setPalette(labelPalette);
    m_topicLabel->setGeometry(13, 12, 40, 19);

    m_popup = new QComboBox(central);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_popup->setFont(geneva);
    m_popup->setGeometry(53, 11, 164, 20);

    m_canvas = new HelpCanvas(central);
    m_canvas->setObjectName(QStringLiteral("Canvas2"));
    m_canvas->setGeometry(13, kTextTop, 204, 307);
    m_canvas->onPaint = [this](QPainter& painter) { Canvas2_Paint(painter); };
    m_canvas->hide();

    // Never shown: its size is the box a picture is fitted into.
    m_box = new QGroupBox(central);
    m_box->setObjectName(QStringLiteral("GroupBox1"));
    // fitPicture only shrinks a picture into this 204 by 307 box. For example, a 408 by 200
    // picture gets the factor min(1, 0.5, 1.535) = 0.5 and is drawn at 204 by 100.
    m_box->setGeometry(13, kTextTop, 204, 307);
    m_box->hide();

    m_print = widgets::button(central, QStringLiteral("PushButton2"), QStringLiteral("Print"),
                              {487, 10, 69, 20}, QStringLiteral("Geneva"), 10);

    setLayoutSize({kWindowWidth, kWindowHeight}, Resizing::EnlargeOnly, kLargestSize);

    // This fires only on user changes; getTopics blocks the popup's signals and calls
    // PopupMenu1_Change itself, so each load shows its topic once.
    connect(m_popup, &QComboBox::currentIndexChanged, this,
            [this] { platform::runHandler([this] { PopupMenu1_Change(); }); });
    connect(m_print, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { PushButton2_Action(); }); });

    placement::openOverAsker(this);
    // This runs last because it reads and fills the popup and text area made above.
    platform::runHandler([this] { Event_Open(); });
}

QWidget* DMDisplayWindow::Canvas2() const
{
    return m_canvas;
}

void DMDisplayWindow::Event_Open()
{
    const QString appFolder = platform::AppFolder::path();
    // Without the application folder, m_projectFolder stays empty, so getTopics and
    // PopupMenu1_Change return at once.
    if (appFolder.isEmpty() || !QFileInfo(appFolder).isDir()) {
        platform::messages().show(help::kMissingHelpMessage);
        return;
    }
    m_projectFolder = help::findHelpFolder(appFolder);
    getTopics();
}

void DMDisplayWindow::getTopics()
{
    if (m_projectFolder.isEmpty())
        return;
    // An unreadable list leaves the popup's items as they were. An empty file gives one empty
    // topic, for which topicPath yields no file.
    if (const std::optional<QStringList> topics = help::readTopicList(m_projectFolder)) {
        const QSignalBlocker blocker(m_popup);
        m_popup->clear();
        m_popup->addItems(*topics);
    }
    // "Topic List" is left as it is: the help folder is never written to.
    if (m_popup->count() > 0) {
        {
            const QSignalBlocker blocker(m_popup);
            m_popup->setCurrentIndex(0);
        }
        // This is called directly because setCurrentIndex emits nothing when index 0 was already
        // current.
        PopupMenu1_Change();
    }
}

void DMDisplayWindow::PopupMenu1_Change()
{
    m_text->clear();
    if (m_projectFolder.isEmpty())
        return;
    const QString topic = m_popup->currentText();
    const QString topicFile = help::topicPath(m_projectFolder, topic);
    const QString pictureFile = help::picturePath(m_projectFolder, topic);

    // With a picture, the text starts at x 230 with width() - 245, leaving a right gap of 15;
    // without one, it runs from 15 with width() - 30, the same gap.
    if (!pictureFile.isEmpty() && QFileInfo::exists(pictureFile)) {
        try {
            // Null when the file is no picture, or no regular file of a bounded size.
            m_thePicture =
                QImage::fromData(platform::files::readRegular(pictureFile, platform::files::kMaxOpenedBytes));
        } catch (const platform::NilObjectError&) {
            // An unreadable picture still shows the canvas, empty, and keeps the text moved right.
            m_thePicture = QImage();
        }
        scalePicture();
        placeTextArea(230, width() - 245);
        m_canvas->show();
    } else {
        placeTextArea(15, width() - 30);
        m_canvas->hide();
    }

    // A missing topic file leaves the text cleared.
    if (!topicFile.isEmpty() && QFileInfo(topicFile).isFile()) {
        try {
            const help::TopicText topicText =
                help::topicText(platform::files::readRegular(topicFile, platform::files::kMaxOpenedBytes));
            if (topicText.html)
                m_text->setHtml(topicText.text);
            else
                m_text->setPlainText(topicText.text);
        } catch (const platform::NilObjectError&) {
            m_text->clear(); // an unreadable topic shows nothing
        }
    }

    // Each topic opens scrolled to its top.
    m_text->moveCursor(QTextCursor::Start);
    m_text->verticalScrollBar()->setValue(0);
    update();
}

void DMDisplayWindow::scalePicture()
{
    if (m_thePicture.isNull())
        return;
    const QSize drawn = help::fitPicture(m_thePicture.size(), m_box->size());
    m_destW = drawn.width();
    m_destH = drawn.height();
    // The canvas keeps its top-left corner and takes the fitted size, so drawing fills it exactly.
    m_canvas->resize(m_destW, m_destH);
}

void DMDisplayWindow::Canvas2_Paint(QPainter& painter)
{
    if (m_thePicture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, m_destW, m_destH), m_thePicture);
}

void DMDisplayWindow::PushButton2_Action()
{
    std::unique_ptr<platform::Graphics> g =
        platform::printService().printDialog({std::nullopt, PopupMenu1()->currentText()});
    // Without a Graphics, nothing is printed.
    if (!g)
        return;
    help::printTopic(*g, *m_text->document());
    // An error is thrown only when the job fails to finish and tellPrintFailure returns false.
    if (!g->finish() && !platform::tellPrintFailure(*g))
        throw platform::NilObjectError(QStringLiteral("cannot start the print job"));
}

bool DMDisplayWindow::onKeyDown(QKeyEvent* event)
{
    // Escape hides the window rather than closing it, so the topics read stay loaded.
    if (event->key() == Qt::Key_Escape)
        hide();
    return false;
}

void DMDisplayWindow::placeTextArea(int left, int width)
{
    m_text->setGeometry(left, kTextTop, width, m_text->height());
    // The gap is recorded here so that followWindowSize keeps the text area the same distance from
    // the right edge.
    m_textRightGap = this->width() - (left + width);
}

void DMDisplayWindow::followWindowSize()
{
    const int w = width();
    const int h = height();
    const int left = m_text->x();
    // The sizes are clamped at zero so that a very small window never gives the text area a
    // negative width or height.
    m_text->setGeometry(left, kTextTop, std::max(0, w - left - m_textRightGap),
                        std::max(0, h - kTextTop - m_textBottomGap));
    m_print->move(w - kPrintRightGap - m_print->width(), m_print->y());
}

void DMDisplayWindow::resizeEvent(QResizeEvent* event)
{
    SvWindow::resizeEvent(event);
    // A resize that arrives before the text area exists is ignored.
    if (!m_text)
        return;
    followWindowSize();
    platform::runHandler([this] { scalePicture(); });
}

} // namespace shell
