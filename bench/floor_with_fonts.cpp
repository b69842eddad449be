// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The text window with the program's four fonts instead of one: the theme font and Arial 20,
// Arial 14 and Georgia 15, each with the program's stand-ins. What start-up costs here beyond
// the one-line text window is the toolkit's price for those fonts, not the program's.
#include "window/panel/dark_theme.hpp"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(with_stand_ins(QApplication::font(), QFont::SansSerif));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    const auto add_line = [&](const QString& text, const QFont& font) {
        auto* line = new QLabel(text, &window);
        line->setFont(font);
        column->addWidget(line);
    };
    add_line(QStringLiteral("Control app Demo"),
        with_stand_ins(QFont(QStringLiteral("Arial"), 20), QFont::SansSerif));
    add_line(QStringLiteral("A simulation of how this code idea would work with a real motor"),
        with_stand_ins(QFont(QStringLiteral("Arial"), 14), QFont::SansSerif));
    add_line(QStringLiteral("You can set a timer in seconds for the motor start up (optional)"),
        with_stand_ins(QFont(QStringLiteral("Georgia"), 15), QFont::Serif));
    add_line(QStringLiteral("Move forward"), QApplication::font());
    window.resize(650, 550);
    window.show();
    return app.exec();
}
