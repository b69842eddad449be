// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Fusion with a dark palette: Qt 6.4 has no colour-scheme switch of its own.
#include "window/panel/dark_theme.hpp"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

void select_dark_appearance()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    const QColor window(0x2d, 0x2d, 0x2d);
    const QColor text(0xee, 0xee, 0xee);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    dark.setColor(QPalette::Button, QColor(0x4a, 0x4a, 0x4a));
    dark.setColor(QPalette::ButtonText, text);
    // Buttons in the theme's colours brighten to Light under the pointer.
    dark.setColor(QPalette::Light, QColor(0x62, 0x62, 0x62));
    dark.setColor(QPalette::Midlight, QColor(0x55, 0x55, 0x55));
    dark.setColor(QPalette::Mid, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::Dark, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::BrightText, QColor(0xff, 0x55, 0x55));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x8e, 0xe0));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x5a, 0xa9, 0xf0));
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    const QColor disabled(0x80, 0x80, 0x80);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    dark.setColor(QPalette::Disabled, QPalette::Text, disabled);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    QApplication::setPalette(dark);

    // The theme's own font stays; where its family is missing, a sans-serif face stands in,
    // never a monospace one.
    QApplication::setFont(with_stand_ins(QApplication::font(), QFont::SansSerif));
}

QFont with_stand_ins(QFont font, QFont::StyleHint kind)
{
    font.setStyleHint(kind);
    const QStringList serif { font.family(), QStringLiteral("serif"),
        QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif") };
    const QStringList sans_serif { font.family(), QStringLiteral("sans-serif"),
        QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") };
    font.setFamilies(kind == QFont::Serif ? serif : sans_serif);
    return font;
}
