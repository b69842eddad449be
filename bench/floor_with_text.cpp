// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The empty Qt program plus one line of text: what drawing any text adds at start-up (the
// font database and a font face), for reading the start-up figures.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Control app Demo"));
    window.resize(650, 550);
    window.show();
    return app.exec();
}
