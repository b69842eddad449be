// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The least a Qt 6 Widgets program can do: one empty widget, shown. The start-up and memory
// benchmarks measure the motor control program against it.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(650, 550);
    window.show();
    return app.exec();
}
