#include "platform/Seams.h"
#include "store/SVmodule.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    SVmodule::initialise();
    SVmodule::registerFileTypes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvane"));
    installKeyTracker();

    QMainWindow welcome;
    welcome.setWindowTitle(QStringLiteral("Welcome to Selvane"));
    welcome.resize(600, 400);
    welcome.show();
    return QApplication::exec();
}
