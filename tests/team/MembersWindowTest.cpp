#include "WindowTest.h"

#include "platform/Files.h"
#include "shell/TextLimits.h"
#include "store/SVmodule.h"
#include "team/TeamServices.h"
#include "team/personelwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace {

class MembersWindowTest : public WindowTest
{
protected:
    static QPlainTextEdit* address()
    {
        return personelwindow::get().control<QPlainTextEdit>(QStringLiteral("address"));
    }

    // Drags the files over the address field and lets go, as a person would. Returns whether the
    // field took the drag.
    static bool dropOnAddress(const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        QWidget* target = address()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return enter.isAccepted();
    }
};

} // namespace

TEST_F(MembersWindowTest, TheProfileFieldsLimitTypingButNotTheProgram)
{
    personelwindow& m = personelwindow::get();
    const std::pair<QLineEdit*, int> fields[] = {{m.myname, 50}, {m.myrole, 50}, {m.mychurch, 38}};
    for (const auto& [field, limit] : fields) {
        QTest::keyClicks(field, QString(limit + 5, QLatin1Char('x')));
        EXPECT_EQ(field->text().size(), limit) << field->objectName().toStdString();
        field->setText(QString(limit + 10, QLatin1Char('y'))); // from the preferences file, say
        EXPECT_EQ(field->text().size(), limit + 10);
        field->end(false);
        QTest::keyClick(field, Qt::Key_Backspace); // a long text can still be shortened
        EXPECT_EQ(field->text().size(), limit + 9);
        QTest::keyClick(field, Qt::Key_Z);
        EXPECT_EQ(field->text().size(), limit + 9);
    }
}

TEST_F(MembersWindowTest, EachActivationShowsAVersePickedAtRandom)
{
    SVmodule::scripture.redim(6);
    for (int i = 0; i <= 6; ++i)
        SVmodule::scripture(i) = QStringLiteral("Verse %1").arg(i);
    seams.random->values = {3, 6};
    personelwindow& m = personelwindow::get();
    m.onActivate();
    EXPECT_EQ(m.StaticText1->text(), QStringLiteral("Verse 3"));
    m.onActivate();
    EXPECT_EQ(m.StaticText1->text(), QStringLiteral("Verse 6"));
    EXPECT_EQ(seams.random->ranges, (std::vector<std::pair<int, int>>{{0, 6}, {0, 6}}));
}

TEST_F(MembersWindowTest, TheAddressFieldLimitsTypingAndPastingTo255)
{
    LimitedPlainTextEdit* address = personelwindow::get().address;
    address->setPlainText(QString(250, QLatin1Char('a')));
    address->moveCursor(QTextCursor::End);
    QTest::keyClicks(address, QStringLiteral("bcdefghij"));
    EXPECT_EQ(address->toPlainText().size(), 255);
    EXPECT_TRUE(address->toPlainText().endsWith(QStringLiteral("abcdef")));

    address->setPlainText(QString(250, QLatin1Char('a')));
    address->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    address->paste();
    EXPECT_EQ(address->toPlainText(), QString(250, QLatin1Char('a')) + QStringLiteral("01234"));

    address->setPlainText(QString(300, QLatin1Char('a'))); // a dropped file may make it longer
    EXPECT_EQ(address->toPlainText().size(), 300);
}

TEST_F(MembersWindowTest, TheMembersWindowAsBuilt)
{
    personelwindow& m = personelwindow::get();
    EXPECT_EQ(m.bakbutt->text(), QStringLiteral("Auto bakup ON"));
    EXPECT_TRUE(m.bakbutt->isCheckable());
    EXPECT_FALSE(m.bakbutt->isChecked());
    EXPECT_EQ(m.menuWidget()->objectName(), QStringLiteral("MembersMenu"));
    EXPECT_EQ(m.y(), 46);
    EXPECT_TRUE(m.acceptDrops());
}

TEST_F(MembersWindowTest, ADroppedTextFileIsAppendedToTheAddress)
{
    // CRLF and LF line ends, and a Mac Roman byte (0x8E: e acute) from an old Mac file.
    writeFile(QStringLiteral("home.nfo"), QByteArray("12 High Street\r\nLeeds\nCaf\x8E Row"));
    address()->setPlainText(QStringLiteral("Flat 2\n"));
    EXPECT_TRUE(dropOnAddress({appPath(QStringLiteral("home.nfo"))}));
    EXPECT_EQ(address()->toPlainText(), QStringLiteral("Flat 2\n12 High Street\nLeeds\nCaf\u00e9 Row"));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(MembersWindowTest, ADropCanTakeTheAddressPastItsTypingLimit)
{
    writeFile(QStringLiteral("readme"), QByteArray(100, 'b'));
    auto* field = static_cast<LimitedPlainTextEdit*>(address());
    ASSERT_EQ(field->maxChars(), 255);
    field->setPlainText(QString(250, QLatin1Char('a')));
    EXPECT_TRUE(dropOnAddress({appPath(QStringLiteral("readme"))}));
    EXPECT_EQ(field->toPlainText(), QString(250, QLatin1Char('a')) + QString(100, QLatin1Char('b')));
}

TEST_F(MembersWindowTest, OnlyReadablePlainTextDocumentsAreTakenByTheAddress)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.nfo"));
    writeFile(QStringLiteral("big.nfo"), QByteArray(int(files::kMaxDropBytes) + 1, 'x'));
    writeFile(QStringLiteral("members.lst"), QByteArray("binary"));
    writeFile(QStringLiteral("notes.txt"), QByteArray("text"));
    writeFile(QStringLiteral("NOTES.NFO"), QByteArray("shouted"));
    writeFile(QStringLiteral("list.1st"), QByteArray("first"));

    struct Case
    {
        QStringList names;
        QString appended; // empty: refused
    };
    const Case cases[] = {
        {{QStringLiteral("folder.nfo")}, {}},
        {{QStringLiteral("big.nfo")}, {}},
        {{QStringLiteral("members.lst")}, {}},
        {{QStringLiteral("notes.txt")}, {}},
        {{QStringLiteral("missing.nfo")}, {}},
        {{QStringLiteral("NOTES.NFO")}, QStringLiteral("shouted")},
        {{QStringLiteral("list.1st")}, QStringLiteral("first")},
        {{QStringLiteral("members.lst"), QStringLiteral("list.1st")}, QStringLiteral("first")},
    };
    for (const Case& c : cases) {
        QStringList paths;
        for (const QString& name : c.names)
            paths.append(appPath(name));
        address()->setPlainText(QStringLiteral("Old Road"));
        EXPECT_EQ(dropOnAddress(paths), !c.appended.isEmpty()) << c.names.join(' ').toStdString();
        EXPECT_EQ(address()->toPlainText(), QStringLiteral("Old Road") + c.appended)
            << c.names.join(' ').toStdString();
    }
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(MembersWindowTest, CloseGoesBackToTheWelcomeWindow)
{
    personelwindow& m = personelwindow::get();
    m.show();
    click(m.closebutt);
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(onShow(WindowId::Welcome));
}

TEST_F(MembersWindowTest, TheProfileAndBackupToggleAsOtherWindowsReadThem)
{
    EXPECT_EQ(team::churchName(), QString());
    EXPECT_FALSE(team::autoBackupOff());
    EXPECT_FALSE(personelwindow::exists()); // reading never makes the window
    personelwindow& m = personelwindow::get();
    m.myname->setText(QStringLiteral("John Smith"));
    m.myrole->setText(QStringLiteral("Bass"));
    m.mychurch->setText(QStringLiteral("Example Chapel"));
    click(m.bakbutt);
    EXPECT_EQ(team::userName(), QStringLiteral("John Smith"));
    EXPECT_EQ(team::userRole(), QStringLiteral("Bass"));
    EXPECT_EQ(team::churchName(), QStringLiteral("Example Chapel"));
    EXPECT_TRUE(team::autoBackupOff());
    EXPECT_EQ(team::printOptions().church, QStringLiteral("Example Chapel"));
    EXPECT_EQ(team::printOptions().paper, Paper::A4);
}
