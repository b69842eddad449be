// Start-up in its fixed order: state, picture folder, idle picture, appearance, window.
#include "start_up.hpp"

#include "dark_theme.hpp"
#include "display.hpp"
#include "main_window.hpp"
#include "pictures.hpp"
#include "state.hpp"

void start_up(const QString& program_folder)
{
    motor::init_state();
    file_path = program_folder;
    motor_img = load_picture(motor::image_motor);
    select_dark_appearance();
    create_window();
    motor::display = window_display_operations();
}
