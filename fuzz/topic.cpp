#include "FuzzTarget.h"

#include "shell/DMDisplayWindow.h"

#include <QDir>

// A help topic as the help viewer shows it: styled text, RTF or plain text.
SELVANE_FUZZ_TARGET(topic, fuzz::Needs::Windows)
{
    QDir(fuzz::folder()).mkpath(QStringLiteral("svne.dmfd"));
    fuzz::put(QStringLiteral("svne.dmfd/Topic List"), "Topic\n");
    fuzz::put(QStringLiteral("svne.dmfd/Topic"), input);
    shell::WindowAccessor<shell::DMDisplayWindow>::destroy(); // the help is read as the viewer is made
    shell::DMDisplayWindow::get();
    fuzz::check(fuzz::shown().isEmpty(), "showing a topic showed a message");
}
