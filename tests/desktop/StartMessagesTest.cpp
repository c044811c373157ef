#include "DesktopTest.h"
#include "OnScreen.h"

#include "app/Quit.h"
#include "platform/AppFolder.h"
#include "store/PrefsFile.h"

#include <QDir>
#include <QFile>

namespace {

const QString kWelcome = QStringLiteral("Welcome to Selvane");
const QString kMessage = QStringLiteral("Selvane (modal)");
const QString kMembers = QStringLiteral("Selvane - Team Members");

// The program as a person starts it, its messages at start-up answered with Return in turn, each
// once it has the keyboard; what each belonged to is read from the X server as it showed.
class StartMessagesTest : public DesktopTest
{
protected:
    struct Seen
    {
        unsigned long welcome = 0;   // the program's welcome window
        QList<unsigned long> owners; // the window each message was transient for
    };
    static Seen answerMessages(onscreen::Program& program, onscreen::MappedWindows& mapped, int count)
    {
        Seen seen;
        const qint64 pid = program.process.processId();
        for (int n = 1; n <= count; ++n) {
            unsigned long box = 0;
            const bool up = desktop::waitFor(
                [&] {
                    int modals = 0;
                    for (const onscreen::MappedWindows::Mapped& w : mapped.of(pid)) {
                        if (w.title == kWelcome)
                            seen.welcome = w.id;
                        if (w.modal && ++modals == n)
                            box = w.id;
                    }
                    return box != 0 && onscreen::windowWithKeyboard().id == box;
                },
                30000); // a start under the sanitizers on a busy machine is slow
            if (!up) {
                ADD_FAILURE() << "message " << n << " did not take the keyboard; the program mapped "
                              << mapped.namesOf(pid).join(u',').toStdString();
                return seen;
            }
            seen.owners.append(onscreen::transientFor(box));
            desktop::pressKey(Qt::Key_Return);
        }
        return seen;
    }
};

} // namespace

// The messages a start shows open over the welcome window, as every other message opens over the
// window that asked: what the lock has to say (told before anything is read), a data file missing or
// damaged (told while the start-up steps read them, with the program's other windows made off the
// screen) and work the last ending kept (told once the steps are done).
TEST_F(StartMessagesTest, MessagesAtStartUpOpenOverTheWelcomeWindow)
{
    copyFixtureFolder(QStringLiteral("full"));
    const QString lock = appPath(platform::AppFolder::kLockName);
    {
        SCOPED_TRACE("the lock's message: a folder with items at its name");
        ASSERT_TRUE(QDir().mkdir(lock));
        writeFile(platform::AppFolder::kLockName + QStringLiteral("/notes.txt"), "mine");
        onscreen::MappedWindows mapped;
        onscreen::Program program(m_dir.path());
        ASSERT_TRUE(program.start());
        const Seen seen = answerMessages(program, mapped, 1);
        ASSERT_TRUE(program.process.waitForFinished(30000));
        EXPECT_EQ(program.process.exitCode(), 1);
        ASSERT_NE(seen.welcome, 0u);
        EXPECT_EQ(seen.owners, QList<unsigned long>{seen.welcome});
        ASSERT_TRUE(QDir(lock).removeRecursively());
    }
    {
        SCOPED_TRACE("the members missing, the diary damaged, a rota kept");
        ASSERT_TRUE(QFile::remove(appPath(QStringLiteral("members4.svd"))));
        writeFile(QStringLiteral("calendar.svd"), "not a diary\n");
        writeFile(QStringLiteral("Unsaved rota.Rta"), "");
        writeFile(app::kKeptNoteName, "Unsaved rota.Rta\n");
        onscreen::MappedWindows mapped;
        onscreen::Program program(m_dir.path());
        ASSERT_TRUE(program.start());
        const Seen seen = answerMessages(program, mapped, 3);
        ASSERT_NE(seen.welcome, 0u);
        EXPECT_EQ(seen.owners, QList<unsigned long>(3, seen.welcome));
        EXPECT_TRUE(program.waitForKeyboardIn(kWelcome));
        ASSERT_TRUE(program.endBySignal());
    }
}

// A person starts Selvane for the first time, in a folder of its own: no file is said to be
// missing. One message greets them over the welcome window; once it is answered, the members
// window has the keyboard with the caret in the profile's name field, so what they type is their
// name. The end of the program saves it with the song and members files, so the next start is no
// first start and has nothing to warn of: it shows the welcome window alone, holding the keyboard.
TEST_F(StartMessagesTest, AFirstStartGreetsAndPutsTheCaretInTheProfilesName)
{
    {
        onscreen::MappedWindows mapped;
        onscreen::Program program(m_dir.path());
        ASSERT_TRUE(program.start());
        const Seen seen = answerMessages(program, mapped, 1);
        ASSERT_NE(seen.welcome, 0u);
        EXPECT_EQ(seen.owners, QList<unsigned long>{seen.welcome});
        ASSERT_TRUE(program.waitForKeyboardIn(kMembers))
            << "the keyboard is with " << onscreen::windowWithKeyboard().title.toStdString();
        // A person types once the window has taken the keyboard, not in the same moment the window
        // manager gives it: the program has had the window's activation before the first key.
        ASSERT_TRUE(onscreen::waitUntilHandled(onscreen::windowWithKeyboard().id));
        desktop::typeText(QStringLiteral("Ruth Example"));
        // Every key taken before the session ends the program.
        ASSERT_TRUE(onscreen::waitUntilHandled(onscreen::windowWithKeyboard().id));
        const qint64 pid = program.process.processId();
        EXPECT_EQ(mapped.namesOf(pid), (QStringList{kWelcome, kMessage, kMembers}));
        ASSERT_TRUE(program.endBySignal());
    }
    const std::optional<store::PrefsRecord> prefs = store::readPrefsFile();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->myname, QStringLiteral("Ruth Example"));
    EXPECT_EQ(prefs->mychurch, QString());
    for (const char* name : {"lyrics6.svd", "members4.svd"})
        EXPECT_TRUE(QFile::exists(appPath(QLatin1String(name)))) << name;

    onscreen::MappedWindows mapped;
    onscreen::Program program(m_dir.path());
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(program.waitForKeyboardIn(kWelcome));
    const qint64 pid = program.process.processId();
    ASSERT_TRUE(program.endBySignal());
    EXPECT_EQ(mapped.namesOf(pid), QStringList{kWelcome});
}
