#pragma once

#include "calendar/cwindow.h"
#include "shell/SvWindow.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"

#include <QString>
#include <functional>
#include <vector>

// The windows whose save must shorten the texts of an old Mac Roman file, and says so in a message
// while the window closes: the fixture, the name it has in the application folder, the window
// opened over it, and the change a person's typing there leaves.
struct ShortenedTextsCase
{
    const char* what;
    QString fixture;
    QString file;
    std::function<shell::SvWindow&()> open;
    std::function<void()> markChanged;
};

inline const std::vector<ShortenedTextsCase>& windowsThatShortenTexts()
{
    static const std::vector<ShortenedTextsCase> cases = {
        {"calendar", QStringLiteral("calendar-macroman.svd"), QStringLiteral("calendar.svd"),
         []() -> shell::SvWindow& {
             SVmodule::loadcalendar();
             return calendar::cwindow::get();
         },
         [] { SVmodule::calhaschanged = true; }},
        {"members", QStringLiteral("members4-macroman.svd"), QStringLiteral("members4.svd"),
         []() -> shell::SvWindow& {
             SVmodule::loadmembers();
             return team::personelwindow::get();
         },
         [] { SVmodule::TextHasChanged = true; }},
    };
    return cases;
}
