#include "printing/pwindow.h"

#include "printing/PrintServices.h"

#include "platform/Errors.h"
#include "platform/TextCodec.h"
#include "store/SVmodule.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

QString previewText(int song, bool chords)
{
    using namespace SVmodule;
    if (!chords)
        return lyrics(fWords, song);
    QString text = lyrics(fChords, song);
    if (!text.endsWith(textcodec::kCr))
        text += textcodec::kCr;
    return text;
}

pwindow::pwindow() : SvWindow(QStringLiteral("pwindow"))
{
    setWindowTitle(QStringLiteral("Print Preview - Selvane"));
    setHideOnClose(true);
    useMainMenu();
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(792, 543);

    Canvas1 = new QWidget(central);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(17, 32, 245, 400);

    GroupBox1 = new QGroupBox(QStringLiteral("It will look something like this!"), central);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(12, 13, 255, 422);
    Canvas1->raise(); // the frame lies behind the page it surrounds

    EditField1 = new QPlainTextEdit(central);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setGeometry(516, 29, 263, 402);

    ukbutt = new QRadioButton(QStringLiteral("UK A4"), central);
    ukbutt->setObjectName(QStringLiteral("ukbutt"));
    ukbutt->setGeometry(286, 291, 83, 20);
    ukbutt->setChecked(true);
    usabutt = new QRadioButton(QStringLiteral("USA letter"), central);
    usabutt->setObjectName(QStringLiteral("usabutt"));
    usabutt->setGeometry(399, 291, 80, 20);
    // The paper choice is a preference; only the person's choice marks it changed.
    for (QRadioButton* b : {ukbutt, usabutt})
        connect(b, &QRadioButton::clicked, this, [] { SVmodule::prefshavechanged = true; });

    closeButt = new QPushButton(QStringLiteral("Close"), central);
    closeButt->setObjectName(QStringLiteral("closeButt"));
    closeButt->setAutoDefault(false);
    closeButt->setGeometry(337, 451, 100, 30);
    connect(closeButt, &QPushButton::clicked, this, [this] {
        runHandler([this] {
            EditField1->clear(); // so the next showing loads the song afresh
            hide();
        });
    });

    // Open
    move(x(), 100);
}

void pwindow::onActivate()
{
    // The frame and the page take the paper's proportions.
    const bool letter = usabutt->isChecked();
    GroupBox1->resize(GroupBox1->width(), letter ? 409 : 422);
    Canvas1->resize(Canvas1->width(), letter ? 383 : 400);
    // Text in the editor is the person's work, kept across a print dialog or a question.
    if (EditField1->toPlainText().isEmpty())
        display();
}

bool pwindow::chordsMode() const
{
    // The mode is the toggle `chordbutt` (down: the chord version); without it, the words.
    const auto* chordbutt = control<QPushButton>(QStringLiteral("chordbutt"));
    return chordbutt && chordbutt->isChecked();
}

void pwindow::display()
{
    using namespace SVmodule;
    // `current` may name no song (an empty library): then there is nothing to show.
    if (current < 0 || current >= recordCount(songs) || current > lyrics.ubound(2))
        return;
    EditField1->setPlainText(textcodec::toWidget(previewText(current, chordsMode())));
}

namespace printing {

Paper chosenPaper()
{
    const pwindow* preview = WindowAccessor<pwindow>::ifExists();
    return preview && !preview->ukbutt->isChecked() ? Paper::Letter : Paper::A4;
}

} // namespace printing
