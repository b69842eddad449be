// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The one window: widgets built top to bottom as they appear, then laid out.
#include "window/panel/main_window.hpp"

#include "motor/delay_setting.hpp"
#include "motor/direction_commands.hpp"
#include "motor/state.hpp"
#include "window/accessibility/accessible_roles.hpp"
#include "window/held_input/held_input.hpp"
#include "window/panel/dark_theme.hpp"
#include "window/panel/pictures.hpp"
#include "window/panel/pill_button.hpp"
#include "window/panel/widgets.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <limits>

QWidget* root = nullptr;
QFrame* frame = nullptr;
QLabel* label = nullptr;
QLabel* labele = nullptr;
QLabel* label_photo = nullptr;
QLabel* message_label = nullptr;
QPushButton* forwardButton = nullptr;
QPushButton* stopButton = nullptr;
QPushButton* reverseButton = nullptr;
QLineEdit* timer_input = nullptr;
QPushButton* send_time = nullptr;

namespace {

QLabel* make_label(const QString& text, QWidget* parent, const QFont& font)
{
    auto* made = new QLabel(text, parent);
    made->setTextFormat(Qt::PlainText);
    made->setAlignment(Qt::AlignCenter);
    made->setFont(font);
    return made;
}

void bind(QPushButton* button, void (*command)())
{
    QObject::connect(button, &QPushButton::clicked, [command] { run_command(command); });
}

// The row of buttons from the left, each with this space on either side.
std::array<QPushButton*, 4> button_row()
{
    return { send_time, forwardButton, stopButton, reverseButton };
}
constexpr int space_beside_button = 10;

// The four buttons side by side within the window's width, with their whole labels: where the
// theme's font is too large for that (a desktop font of 20 points or more), their labels are
// drawn smaller, all alike, until the row fits.
void fit_button_row(int width)
{
    const auto needed = [] {
        int sum = 0;
        for (const QPushButton* button : button_row())
            sum += space_beside_button + button->sizeHint().width() + space_beside_button;
        return sum;
    };
    constexpr qreal smallest = 6; // points
    QFont font = send_time->font();
    while (needed() > width && font.pointSizeF() > smallest) {
        font.setPointSizeF(std::max(smallest, font.pointSizeF() - 0.5));
        for (QPushButton* button : button_row())
            button->setFont(font);
    }
}

// Each widget in the column takes its natural size, centred, with the same space above and
// below it; the button row is centred vertically in whatever height is left.
void lay_out_window()
{
    auto* photo_padding = new QVBoxLayout(frame);
    photo_padding->setContentsMargins(10, 10, 10, 10);
    photo_padding->setSpacing(0);
    photo_padding->addWidget(label_photo);

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0); // Qt's default margin would shift everything
    column->setSpacing(0);
    const auto add_centred = [column](QWidget* widget, int space) {
        column->addSpacing(space);
        column->addWidget(widget, 0, Qt::AlignHCenter);
        column->addSpacing(space);
    };
    add_centred(label, 10);
    add_centred(labele, 5);
    add_centred(frame, 10);
    add_centred(message_label, 10);
    add_centred(timer_input, 10);

    fit_button_row(root->width());
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QPushButton* button : button_row()) {
        row->addSpacing(space_beside_button);
        row->addWidget(button);
        row->addSpacing(space_beside_button);
    }
    row->addStretch(1);
    column->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
}

// Tab follows the row from the entry, which has the focus at start; Enter presses a focused button
// as Space does, and Enter in the entry sets the timer.
void make_keyboard_friendly()
{
    QWidget::setTabOrder(timer_input, send_time);
    QWidget::setTabOrder(send_time, forwardButton);
    QWidget::setTabOrder(forwardButton, stopButton);
    QWidget::setTabOrder(stopButton, reverseButton);
    for (QPushButton* button : button_row())
        button->setAutoDefault(true);
    QObject::connect(timer_input, &QLineEdit::returnPressed, send_time, &QPushButton::click);
    timer_input->setFocus(); // where the row's tab order begins: a delay can be typed at once
}

void describe_for_screen_readers()
{
    root->setAccessibleName(QStringLiteral("Motor control panel"));
    frame->setAccessibleName(QStringLiteral("Motor picture"));
    label_photo->setAccessibleName(picture_description(motor::image_motor));
    timer_input->setAccessibleName(QStringLiteral("Start-up delay in seconds"));
    timer_input->setAccessibleDescription(
        QStringLiteral("A whole number of seconds that every start of the motor waits; "
                       "press Set timer to take it"));
}

} // namespace

void create_window()
{
    root = new QWidget;
    root->setFixedSize(window_size);
    // A window that cannot change size offers no maximise button.
    root->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    frame = new QFrame(root);
    label = make_label(QStringLiteral("Control app Demo"), root,
        with_stand_ins(QFont(QStringLiteral("Arial"), 20), QFont::SansSerif));
    labele = make_label(
        QStringLiteral("A simulation of how this code idea would work with a real motor"), root,
        with_stand_ins(QFont(QStringLiteral("Arial"), 14), QFont::SansSerif));
    label_photo = new QLabel(frame);
    if (motor_img) // read before the window is made
        label_photo->setPixmap(*motor_img);
    message_label = make_label(
        QStringLiteral("You can set a timer in seconds for the motor start up (optional)"), root,
        with_stand_ins(QFont(QStringLiteral("Georgia"), 15), QFont::Serif));
    // Buttons in the theme's colours brighten under the pointer.
    const QColor theme_fill = QApplication::palette().color(QPalette::Button);
    const QColor theme_hover_fill = QApplication::palette().color(QPalette::Light);
    forwardButton = make_pill_button(
        QStringLiteral("Move forward"), root, QColor("#1CB903"), QColor("#007B0B"));
    stopButton
        = make_pill_button(QStringLiteral("Stop"), root, QColor("#B91C03"), QColor("#961501"));
    reverseButton = make_pill_button(QStringLiteral("Reverse"), root, theme_fill, theme_hover_fill);
    timer_input = new QLineEdit(root);
    // Qt cuts a longer text to 32767 characters without a word, which can turn a number into
    // another one; the reader answers on the whole text instead.
    timer_input->setMaxLength(std::numeric_limits<int>::max());
    send_time = make_pill_button(QStringLiteral("Set timer"), root, theme_fill, theme_hover_fill);

    bind(forwardButton, motor::forward);
    bind(stopButton, motor::stop);
    bind(reverseButton, motor::reverse);
    bind(send_time, motor::set_time);

    lay_out_window();
    make_keyboard_friendly();
    describe_for_screen_readers();
}

motor::display_operations window_display_operations()
{
    return {
        .set_message_color =
            [](const std::string& colour) {
                QPalette tone = message_label->palette();
                tone.setColor(QPalette::WindowText, QColor(QString::fromStdString(colour)));
                message_label->setPalette(tone);
            },
        .set_message_text =
            [](const std::string& text) {
                message_label->setText(QString::fromStdString(text));
                announce_message();
            },
        .update_image = update_image,
        .read_timer_input = [] { return timer_input->text().toStdString(); },
        .clear_timer_input = [] { timer_input->clear(); },
        .wait = wait_seconds,
    };
}
