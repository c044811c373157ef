#include "FuzzTarget.h"

#include "shell/DMDisplayWindow.h"

#include <QComboBox>
#include <QDir>
#include <QTextEdit>

namespace {
const QByteArray kOutside = "NOT A TOPIC OF THIS FOLDER";
}

// The help folder's topic list: every topic it names is shown in turn, and no file outside the
// help folder, nor in a folder within it, is ever shown.
SELVANE_FUZZ_TARGET(topic_list, fuzz::Needs::Windows)
{
    QDir(fuzz::folder()).mkpath(QStringLiteral("svne.dmfd/sub"));
    fuzz::put(QStringLiteral("svne.dmfd/Topic List"), input);
    fuzz::put(QStringLiteral("svne.dmfd/Welcome"), "Welcome to the help");
    fuzz::put(QStringLiteral("svne.dmfd/sub/inner"), kOutside);
    fuzz::put(QStringLiteral("outside"), kOutside);
    shell::WindowAccessor<shell::DMDisplayWindow>::destroy(); // the help is read as the viewer is made
    shell::DMDisplayWindow& help = shell::DMDisplayWindow::get();
    fuzz::check(fuzz::shown().isEmpty(), "reading the topic list showed a message");
    fuzz::check(help.PopupMenu1()->count() > 0, "a topic list gave no topic");
    for (int i = 0; i < help.PopupMenu1()->count(); ++i) {
        help.PopupMenu1()->setCurrentIndex(i);
        fuzz::check(!help.EditField1()->toPlainText().contains(QLatin1String(kOutside)),
                    "a topic was read from outside the help folder");
    }
    fuzz::check(fuzz::shown().isEmpty(), "showing the topics showed a message");
}
