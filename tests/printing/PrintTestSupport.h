#pragma once

// Shared by the printing and song tests: the settings the printouts read by control name, a small
// library filled straight into the program-wide state, and PDF jobs read back with pdftotext.

#include "platform/Graphics.h"
#include "platform/Seams.h"
#include "printing/pwindow.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <gtest/gtest.h>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace printtest {

// The print preview's paper choice; made here while the preview has no radio buttons yet.
inline void setPaper(bool a4)
{
    pwindow& w = pwindow::get();
    auto* uk = w.control<QRadioButton>(QStringLiteral("ukbutt"));
    if (!uk) {
        uk = new QRadioButton(QStringLiteral("UK A4"), &w);
        uk->setObjectName(QStringLiteral("ukbutt"));
        uk->setAutoExclusive(false);
    }
    auto* usa = w.control<QRadioButton>(QStringLiteral("usabutt"));
    if (a4)
        uk->setChecked(true);
    else if (usa)
        usa->setChecked(true);
    else
        uk->setChecked(false);
}

inline void setChurch(const QString& name)
{
    personelwindow& w = personelwindow::get();
    auto* field = w.control<QLineEdit>(QStringLiteral("mychurch"));
    if (!field) {
        field = new QLineEdit(&w);
        field->setObjectName(QStringLiteral("mychurch"));
    }
    field->setText(name);
}

// The song window's chord toggle: down while the chord version is on show.
inline void setChordsShown(bool down)
{
    Songwindow& w = Songwindow::get();
    auto* butt = w.control<QPushButton>(QStringLiteral("chordButt"));
    if (!butt) {
        butt = new QPushButton(QStringLiteral("Show Chords"), &w);
        butt->setObjectName(QStringLiteral("chordButt"));
        butt->setCheckable(true);
    }
    butt->setChecked(down);
}

// Lines joined by the program's line separator.
inline QString crLines(const QStringList& lines)
{
    return lines.join(QChar(13));
}

// Lines "L1" .. "Ln".
inline QString numberedLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    return crLines(lines);
}

struct Song
{
    Song(QString title_ = {}, QString key_ = QStringLiteral("G"), QString words_ = {},
         QString copyright_ = QStringLiteral("Author Unknown"), QString chords_ = QStringLiteral("?"),
         QString ccli_ = QStringLiteral("No CCLi id"), QString sung_ = QStringLiteral("0"),
         QString split_ = QStringLiteral("40"))
        : title(std::move(title_)), key(std::move(key_)), words(std::move(words_)),
          copyright(std::move(copyright_)), chords(std::move(chords_)), ccli(std::move(ccli_)),
          sung(std::move(sung_)), split(std::move(split_))
    {
    }
    QString title, key, words, copyright, chords, ccli, sung, split;
};

// Replaces the library with the given songs (an empty list leaves `songs` at -1).
inline void setLibrary(const std::vector<Song>& list)
{
    using namespace SVmodule;
    const int last = int(list.size()) - 1;
    lyrics.redim(17, std::max(0, last));
    songs = float(last);
    for (int i = 0; i <= last; ++i) {
        const Song& s = list[size_t(i)];
        lyrics(fTitle, i) = s.title;
        lyrics(fKey, i) = s.key;
        lyrics(fWords, i) = s.words;
        lyrics(fCopyright, i) = s.copyright;
        lyrics(fChords, i) = s.chords;
        lyrics(fCcli, i) = s.ccli;
        lyrics(fSung, i) = s.sung;
        lyrics(fOhpSplit, i) = s.split;
    }
}

// A print service whose print dialog writes each job to a PDF file on the given paper.
class PdfPrintService : public PrintService
{
public:
    PdfPrintService(QString path, QPageSize::PageSizeId paper) : m_path(std::move(path)), m_paper(paper) {}
    std::unique_ptr<Graphics> printDialog() override { return PainterGraphics::pdf(m_path, m_paper); }
    std::unique_ptr<Graphics> openPrinter() override { return printDialog(); }
    bool pageSetup(QString&) override { return false; }

private:
    QString m_path;
    QPageSize::PageSizeId m_paper;
};

// The text of each page of a PDF file, by pdftotext.
inline QStringList pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(12));
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast(); // every page ends with a form feed, the last one too
    return pages;
}

} // namespace printtest
