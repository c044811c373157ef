#pragma once

#include "CoreSupport.h"
#include "platform/BinaryStream.h"
#include "store/CalendarFile.h"
#include "store/DataFileIo.h"
#include "store/MembersFile.h"
#include "store/PrefsFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/StoreHooks.h"

#include <QStringList>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <vector>

// Records what the data-file routines asked of the windows.
class RecordingHooks : public store::StoreHooks
{
public:
    void popup() override { calls.append(QStringLiteral("popup")); }
    void hideSongWindow() override { calls.append(QStringLiteral("hideSongWindow")); }
    void createAndHideRotaWindow() override { calls.append(QStringLiteral("createAndHideRotaWindow")); }
    void showProfile() override { calls.append(QStringLiteral("showProfile")); }
    bool membersAutoBackupOff() override { return autoBackupOff; }

    QStringList calls;
    bool autoBackupOff = false;
};

// A number as the binary data files hold it.
inline QByteArray single(float value)
{
    platform::BinaryWriter w;
    w.writeSingle(value);
    return w.bytes();
}

// Every data file the program reads and writes again, backups included: its name, a fixture to
// put there, and the routines that read and write it. The preferences are read into `prefs`, which
// must outlive the list.
struct DataFileRoute
{
    const char* name;
    const char* fixture;
    std::function<void()> read;
    std::function<void()> write;
};
inline std::vector<DataFileRoute> everyDataFileRead(std::optional<store::PrefsRecord>& prefs)
{
    return {
        {"lyrics6.svd", "lyrics6-two.svd", SVmodule::loadsongs, SVmodule::saveLyrics},
        {"members4.svd", "members4-two.svd", SVmodule::loadmembers, SVmodule::SaveMembers},
        {"calendar.svd", "calendar.svd", SVmodule::loadcalendar, SVmodule::savecalendar},
        {"prefs2.svd", "prefs2.svd", [&prefs] { prefs = store::readPrefsFile(); },
         [&prefs] { store::writePrefsFile(prefs.value()); }},
        {"lybak6.svd", "lyrics6-two.svd", SVmodule::LoadLybak, SVmodule::BakupLyrics},
        {"membak4.svd", "members4-two.svd", SVmodule::Loadmembak, SVmodule::BakupMembers},
        {"calendarbak.svd", "calendar.svd", SVmodule::loadcalendarbak, SVmodule::savecalbak},
    };
}

class StoreTest : public CoreTest
{
protected:
    StoreTest() { store::setStoreHooks(&hooks); }
    ~StoreTest() override { store::setStoreHooks(nullptr); }

    RecordingHooks hooks;
};

// Large files are read in parts of `bytes` bytes, however small the file, while it lives; a size
// beyond any file's has every file read whole.
class ScopedPartBytes
{
public:
    explicit ScopedPartBytes(qint64 bytes) { store::datafiles::LinesInParts::setPartBytes(bytes); }
    ~ScopedPartBytes() { store::datafiles::LinesInParts::setPartBytes(0); }
    ScopedPartBytes(const ScopedPartBytes&) = delete;
    ScopedPartBytes& operator=(const ScopedPartBytes&) = delete;
};

// Makes every file write beyond a few bytes fail for its lifetime, as a full disk would; root
// ignores permissions, so a read-only folder would not do.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
