// The program's entry: start up, show the window, run until it is closed.
#include "start_up.hpp"
#include "widgets.hpp"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

int main(int argc, char* argv[])
{
    // Qt needs its application object before it can read a picture or find the program.
    QApplication app(argc, argv);
    try {
        // applicationDirPath() resolves symbolic links to the executable on Linux.
        start_up(QCoreApplication::applicationDirPath());
    } catch (const std::exception& failure) {
        std::cerr << "motor-control: " << failure.what() << std::endl;
        return EXIT_FAILURE;
    }
    const std::unique_ptr<QWidget> window(root);
    window->show();
    return app.exec();
}
