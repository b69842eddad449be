// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Start-up in its fixed order: state, picture folder, idle picture, appearance, window.
#include "window/panel/start_up.hpp"

#include "motor/display.hpp"
#include "motor/state.hpp"
#include "window/accessibility/accessible_roles.hpp"
#include "window/desktop/desktop.hpp"
#include "window/held_input/held_input.hpp"
#include "window/panel/dark_theme.hpp"
#include "window/panel/main_window.hpp"
#include "window/panel/pictures.hpp"
#include "window/panel/widgets.hpp"
#include "window/surroundings/surroundings.hpp"
#include "window/wayland/unmaximisable.hpp"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

namespace {

// The icon of the window, the name that ties the window to its menu entry, and the human name
// of that entry, which the toolkit shows as the title of a window that sets none of its own
// (else it shows the executable's file name): title bars, task switchers and the menu agree.
void set_application_identity()
{
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64 }) {
        const QString resource
            = QStringLiteral(":/icons/io.github.motorcontrol.MotorControl-%1.png").arg(size);
        // Told the format and not to guess it: else Qt loads every image plugin installed
        // (JPEG, SVG, TIFF ...) to ask each whether it reads PNG, even with the format given.
        // With Qt's image format and SVG plugins installed, start-up takes 10% less time and
        // 1.4 MiB less memory (bench/optimisations.md).
        QImageReader reader(resource, "PNG");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) // the window goes on without this size
            report_failure("cannot read the window icon " + resource.toStdString());
        else
            icon.addPixmap(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.motorcontrol.MotorControl"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Motor Control Panel"));
}

} // namespace

void start_up(const std::string& program_folder)
{
    motor::init_state();
    file_path = program_folder;
    motor_img = load_picture(motor::image_motor);
    select_dark_appearance();
    set_application_identity();
    fit_scale_to_screen(window_size);
    create_window();
    install_accessible_roles();
    motor::display = window_display_operations();
    install_input_holder();
}

void show_window()
{
    ask_for_dark_title_bar(root);
    keep_out_of_full_screen(root);
    show_ending_launch_feedback(root);
    if (on_wayland()) {
        root->windowHandle()->setTitle(QGuiApplication::applicationDisplayName());
        keep_from_maximising(root->windowHandle());
    }
}

void tear_down()
{
    discard_pending_commands();
    motor::display = {};
    delete root; // and with it every other widget
    root = nullptr;
    frame = nullptr;
    label = labele = label_photo = message_label = nullptr;
    forwardButton = stopButton = reverseButton = send_time = nullptr;
    timer_input = nullptr;
    motor_img.reset(); // a pixmap must not outlive the application object
}
