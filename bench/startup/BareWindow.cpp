// The floor of start-up: a bare Qt Widgets program, one window with a list of ten rows and a text
// field and nothing else, which the start-up bench starts and measures beside the program, in the
// same rounds and by the same means, to tell what any Qt window costs on the machine as it is.

#include "Windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto font = [](int size) {
        QFont f(bench::bare::kFontFamily);
        f.setPixelSize(size);
        return f;
    };
    QWidget window;
    window.setWindowTitle(QString::fromLatin1(bench::bare::kTitle));
    window.setFixedSize(bench::bare::kWidth, bench::bare::kHeight);
    auto* list = new QListWidget(&window);
    list->setGeometry(bench::bare::kList);
    list->setFont(font(bench::bare::kListSize));
    for (int i = 0; i < bench::bare::kRows; ++i)
        list->addItem(bench::bare::row(i));
    auto* field = new QLineEdit(bench::bare::kFieldText, &window);
    field->setGeometry(bench::bare::kField);
    field->setFont(font(bench::bare::kFieldSize));
    field->setReadOnly(true); // no blinking cursor: the window stays still once shown
    window.show();
    return app.exec();
}
