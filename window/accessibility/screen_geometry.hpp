// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Where the widgets are, told to assistive tools in the screen's own pixels.
#pragma once

#include <QRect>

class QAccessibleInterface;
class QObject;
class QWidget;

/// A rectangle in the program's device-independent pixels, on the screen, in the screen's
/// pixels. Qt 6.4 and 6.8 tell screen readers and magnifiers the former, which at any scale but
/// 1 (QT_SCALE_FACTOR, Xft.dpi 120) puts every widget elsewhere than the screen shows it.
QRect on_screen_rect(const QRect& logical, const QWidget* widget);

/// Qt's own description of a widget, with its place and size told on the screen. Qt finds a
/// child at a point by the children's places, which are then told on the screen too. Call from
/// an accessibility factory that has taken itself out of the list, so that Qt makes its own.
QAccessibleInterface* told_on_screen(QWidget* widget);

/// A description of the program's own, with its place and size told on the screen.
template <class Description> class on_screen : public Description {
public:
    using Description::Description;
    QRect rect() const override { return on_screen_rect(Description::rect(), this->widget()); }
};
