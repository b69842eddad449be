// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// WCAG 2 relative luminance and contrast, and the label colour a fill needs.
#include "window/accessibility/readable_colours.hpp"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

double relative_luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        // Undoes the sRGB curve, since the weights below hold only for linear light: 0.5 becomes
        // about 0.214.
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    // Alpha is not read, so a translucent colour counts as opaque.
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

} // namespace

double contrast_ratio(const QColor& one, const QColor& other)
{
    const double a = relative_luminance(one);
    const double b = relative_luminance(other);
    // Lighter over darker, so argument order does not matter; 0.05 keeps the divisor above zero.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readable_text_on(const QColor& fill)
{
    constexpr double readable = 4.5;
    const QColor theme_text = QApplication::palette().color(QPalette::ButtonText);
    if (contrast_ratio(theme_text, fill) >= readable)
        return theme_text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The two ratios multiply to 21, so the larger is at least about 4.58 and still passes 4.5; a
    // tie gives black.
    return contrast_ratio(black, fill) >= contrast_ratio(white, fill) ? black : white;
}
