// Program entry: the application, the main window and its side windows, the
// message loop.
#include <QApplication>
#include <QDir>

#include "app/main_window.h"
#include "settings/font_substitutes.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("MORVELIA");
    QApplication::setApplicationDisplayName("MORVELIA");
    QApplication::setQuitOnLastWindowClosed(false);
    morvelia::InstallFontSubstitutes();

    morvelia::MainWindow window(QDir::currentPath().toStdString());
    if (!window.Create()) return 1;
    window.form().show();
    return app.exec();
}
