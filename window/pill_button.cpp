// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The one helper behind all four buttons' rounded look.
#include "pill_button.hpp"

#include "readable_colours.hpp"

#include <QColor>
#include <QEvent>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int corner_radius = 200;

// Qt draws square corners when a style sheet radius exceeds half the height, so the radius is
// clamped and set again whenever the button's height changes.
void apply_style(QPushButton* button)
{
    const int radius = std::min(corner_radius, button->height() / 2);
    // Parsing and applying a style sheet is costly: skip it when the radius stays the same.
    if (button->property("radius") == QVariant(radius))
        return;
    button->setProperty("radius", radius);
    const auto fill = button->property("fill").value<QColor>();
    const auto hover_fill = button->property("hover_fill").value<QColor>();
    button->setStyleSheet(
        // The border is always there, in the fill's colour unless focused, so that taking the
        // focus does not squeeze the text.
        // Each fill gets its own label colour, so that the label reads in every state.
        QStringLiteral(
            "QPushButton { background-color: %1; color: %2;"
            " border: 2px solid transparent; border-radius: %5px; padding: 4px 14px; }"
            " QPushButton:hover, QPushButton:pressed { background-color: %3; color: %4; }"
            " QPushButton:focus { border-color: palette(highlight); }")
            .arg(fill.name(), readable_text_on(fill).name(), hover_fill.name(),
                readable_text_on(hover_fill).name())
            .arg(radius));
}

class radius_follows_height : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            apply_style(static_cast<QPushButton*>(watched));
        return false;
    }
};

} // namespace

QPushButton* make_pill_button(
    const QString& text, QWidget* parent, const QColor& fill, const QColor& hover_fill)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty("fill", fill);
    button->setProperty("hover_fill", hover_fill);
    button->installEventFilter(new radius_follows_height(button));
    apply_style(button);
    return button;
}
