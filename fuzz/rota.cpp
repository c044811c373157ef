/*
 * Loads the fuzzer's input as a rota file into the rota window and checks what follows. A file
 * refused with the one known message must leave the window's rota as it was. Otherwise loading
 * must show no message. The rota read is then saved, and loaded back over a fresh known rota; that
 * must show as many messages as saving did and give the same description in binary texts.
 */
#include "DataFiles.h"
#include "FuzzTarget.h"

#include "team/RotaWindow.h"
#include "team/TeamServices.h"

#include <QPushButton>

namespace {

// The only message taken as a refusal; any other message after loading fails the check that
// loading showed none.
const QString kRefused = QStringLiteral("Sorry, that is not a rota file.");

team::rotafile::Rota known()
{
    team::rotafile::Rota r;
    r.headings = {QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3"), QStringLiteral("k4"),
                  QStringLiteral("k5")};
    r.info = QStringLiteral("Known info");
    r.date = QStringLiteral("Known date");
    r.rows = {{"Ann", "Piano", "x", "", "x", "", "away"}, {"Bob", "Bass", "", "x", "", "x", ""}};
    return r;
}

QStringList described(const team::rotafile::Rota& r)
{
    QStringList all = QStringList(r.headings.begin(), r.headings.end()) << r.info << r.date;
    // Each row's size goes before its cells, so cells shifted from one row to the next change the
    // list.
    for (const QStringList& row : r.rows)
        all << QString::number(row.size()) << row;
    const team::RotaHeadings& headings = team::rotaHeadings(); // the window's, program-wide
    return all << QStringList(headings.begin(), headings.end());
}

} // namespace

// A rota file, loaded into the rota window and saved from it.
SELVANE_FUZZ_TARGET(rota, fuzz::Needs::Windows)
{
    team::RotaWindow& r = team::RotaWindow::get();
    // A known rota first, so a refused file that still changed the window shows in the comparison.
    r.showRota(known());
    const QStringList before = described(r.rota());
    fuzz::put(QStringLiteral("input.Rta"), input);
    fuzz::choose(QStringLiteral("input.Rta"));
    r.LoadButt->click();
    if (fuzz::shown() == QStringList{kRefused}) {
        fuzz::checkSame(described(r.rota()), before, "a file refused as no rota changed the rota window");
        return;
    }
    fuzz::check(fuzz::shown().isEmpty(), "loading a rota showed a message");
    const QStringList read = described(r.rota());
    fuzz::choose(QStringLiteral("saved.Rta"));
    r.SaveButt->click();
    fuzz::checkToldOfShortened(read, fuzz::asBinaryTexts(read), 0);
    // Messages from saving, such as fields told of as shortened, are counted: reading the saved
    // file back must show exactly as many.
    const qsizetype told = fuzz::shown().size();
    // The known rota is shown again so the reload must replace it rather than leave the read rota
    // standing.
    r.showRota(known());
    fuzz::choose(QStringLiteral("saved.Rta"));
    r.LoadButt->click();
    fuzz::check(fuzz::shown().size() == told, "a rota just saved could not be read back");
    fuzz::checkSame(described(r.rota()), fuzz::asBinaryTexts(read),
                    "saved and read back, the rota is not the same");
}
