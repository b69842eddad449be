// Start-up in its fixed order: state, picture folder, idle picture, appearance, window.
#include "start_up.hpp"

#include "dark_theme.hpp"
#include "display.hpp"
#include "main_window.hpp"
#include "pictures.hpp"
#include "state.hpp"

#include <QApplication>
#include <QIcon>

namespace {

// The icon of the window, and the name that ties the window to its menu entry.
void set_application_identity()
{
    // With their sizes given, the pictures are read only when a size is asked for.
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64 })
        icon.addFile(QStringLiteral(":/icons/io.github.motorcontrol.MotorControl-%1.png").arg(size),
            QSize(size, size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.motorcontrol.MotorControl"));
}

} // namespace

void start_up(const QString& program_folder)
{
    motor::init_state();
    file_path = program_folder;
    motor_img = load_picture(motor::image_motor);
    select_dark_appearance();
    set_application_identity();
    create_window();
    motor::display = window_display_operations();
}
