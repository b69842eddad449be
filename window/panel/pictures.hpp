// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The motor pictures: where they lie, reading one for display, and showing the current one.
#pragma once

#include <QPixmap>
#include <QString>

#include <optional>
#include <string>

/// Absolute folder of the program, symbolic links resolved, as the bytes the file system holds;
/// the pictures lie under it.
extern std::string file_path;
/// The picture label_photo shows; kept so it lives as long as it is shown. Empty until
/// start-up: a QPixmap cannot exist before the application object.
extern std::optional<QPixmap> motor_img;

/// Reads the PNG picture at a relative path under file_path as a 200 by 200 display picture,
/// on the calling thread (start-up has no window to keep alive). Throws std::runtime_error
/// naming the full path and the reason when it cannot.
QPixmap load_picture(const std::string& relative_path);

/// What a picture shows, in words, for screen readers: "Motor at rest" and so on.
QString picture_description(const std::string& relative_path);

/// Reads the picture named by image_motor again and shows it on label_photo; the window keeps
/// painting and holds input while a large picture is read. On failure the picture on screen
/// stays and the error goes to the caller.
void update_image();

/// Whether a worker thread is still reading a picture: one the program stopped waiting for
/// when it was told to end.
bool picture_reads_under_way();
