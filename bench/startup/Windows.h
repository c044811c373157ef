#pragma once

#include <QRect>
#include <QString>

// What the start-up bench knows of the windows it starts and looks at: their titles, where their
// controls are, and the fonts the texts it looks for are drawn in. Each rectangle is in the area
// below the window's menu bar (the whole window, when it has none).
namespace bench {

// The program: the welcome window's "Songs" launcher, and the song window, whose list shows the
// library's rows under its heading and whose words field shows the current song's words. The
// fonts are the program's own names for them (the words' as the preferences the bench gives it
// keep them).
namespace program {
inline const char* const kWelcomeTitle = "Welcome to Selvane";
constexpr int kWelcomeAreaHeight = 553;
constexpr QRect kSongsLauncher{294, 307, 100, 20};

inline const char* const kSongWindowTitle = "Selvane - Song Window";
constexpr int kSongAreaWidth = 792;
constexpr int kSongAreaHeight = 543;
constexpr QRect kWordsField{16, 81, 389, 378};
inline const QString kWordsFont = QStringLiteral("Courier");
constexpr int kWordsSize = 14;
constexpr QRect kList{546, 65, 226, 425};
inline const QString kListFont = QStringLiteral("Courier");
constexpr int kListSize = 12;
inline const QString kListHeading = QStringLiteral("Library");
constexpr int kListRowsTop = 19; // below the list's top edge, under its frame and heading
} // namespace program

// The bare Qt Widgets window, the floor every start is compared with: a list of ten rows and a
// text field, which it shows as it maps.
namespace bare {
inline const char* const kTitle = "Bare Qt window";
constexpr int kWidth = 260;
constexpr int kHeight = 260;
constexpr QRect kList{10, 10, 240, 200};
constexpr int kRows = 10;
inline QString row(int i)
{
    return QStringLiteral("Row %1 of the list").arg(i + 1);
}
constexpr QRect kField{10, 220, 240, 28};
inline const QString kFieldText = QStringLiteral("A text field");
inline const QString kFontFamily = QStringLiteral("Liberation Mono");
constexpr int kListSize = 12;
constexpr int kFieldSize = 14;
} // namespace bare

} // namespace bench
