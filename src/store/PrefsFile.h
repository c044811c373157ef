#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace store {

// The preferences file "prefs2.svd" as a plain record. Copying it to and from the windows'
// controls (loadprefs, saveprefs) is the application shell's.
struct PrefsRecord
{
    QString myname;                  // 1
    QString myrole;                  // 2
    QString mychurch;                // 3
    std::array<QString, 5> headings; // 4-8: rota columns 2 to 6
    QString lyricsFont;              // 9
    int lyricsSize = 0;              // 10
    QStringList songTypes;           // 11-12
    QStringList listNames;           // 13-14
    bool paperA4 = true;             // 15
    int top = 0;                     // 16
    int left = 0;                    // 17
    int width = 0;                   // 18
    int height = 0;                  // 19
    // Which of the four bounds (top, left, width, height) the file held as a usable number: a value
    // that is no finite number, or lies far beyond any screen, is no bound to put a window at.
    std::array<bool, 4> boundsUsable = {true, true, true, true};
};

// The largest distance, either way, that a stored window bound may have.
inline constexpr float kMaxWindowBound = 32000;

inline const QString kPrefsFileName = QStringLiteral("prefs2.svd");

// Texts are cut to 255 bytes; each text that had to be shortened is named to `shortened`.
QByteArray encodePrefs(const PrefsRecord& record, QStringList* shortened = nullptr);
PrefsRecord decodePrefs(const QByteArray& bytes); // a file that does not fit raises NilObjectError

// The file in the application's folder: nothing when it does not exist; a file that exists but
// cannot be opened or does not fit raises NilObjectError. One that cannot be read for want of
// memory or by another error is held as it is (heldfiles::HeldFileError).
std::optional<PrefsRecord> readPrefsFile();
// Creates the file when missing. A file held after a failed read is not written: the person is
// told why instead.
void writePrefsFile(const PrefsRecord& record);

} // namespace store
