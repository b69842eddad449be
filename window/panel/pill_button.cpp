// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The one helper behind all four buttons' rounded look. The buttons paint themselves: style
// sheets would draw the same, but their engine added 850 KiB to the memory the program has
// resident at start-up.
#include "window/panel/pill_button.hpp"

#include "window/accessibility/readable_colours.hpp"

#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int corner_radius = 200;
constexpr int border = 2; // always there, in the fill's colour unless focused: no jump
constexpr int padding_x = 14;
constexpr int padding_y = 4;

class pill_button : public QPushButton {
public:
    pill_button(const QString& text, QWidget* parent, const QColor& fill, const QColor& hover_fill)
        : QPushButton(text, parent)
        , fill_(fill)
        , hover_fill_(hover_fill)
        // Each fill gets its own label colour, so that the label reads in every state.
        , label_(readable_text_on(fill))
        , hover_label_(readable_text_on(hover_fill))
    {
        setAttribute(Qt::WA_Hover); // the fill changes under the pointer: repaint on entering
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics = fontMetrics();
        return { metrics.horizontalAdvance(text()) + 2 * (padding_x + border),
            metrics.height() + 2 * (padding_y + border) };
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool lit = underMouse() || isDown();
        // A radius above half the height counts as half the height: fully rounded ends.
        const qreal radius = std::min(qreal(corner_radius), height() / 2.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(lit ? hover_fill_ : fill_);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        if (hasFocus()) {
            constexpr qreal half = border / 2.0;
            painter.setPen(QPen(palette().color(QPalette::Highlight), border));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(
                QRectF(rect()).adjusted(half, half, -half, -half), radius - half, radius - half);
        }
        painter.setPen(lit ? hover_label_ : label_);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor fill_;
    QColor hover_fill_;
    QColor label_;
    QColor hover_label_;
};

} // namespace

QPushButton* make_pill_button(
    const QString& text, QWidget* parent, const QColor& fill, const QColor& hover_fill)
{
    return new pill_button(text, parent, fill, hover_fill);
}
