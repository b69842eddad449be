// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Reading the motor pictures from disk, every time, at display size.
#include "window/panel/pictures.hpp"

#include "motor/state.hpp"
#include "thumbnail/reader.hpp"
#include "window/held_input/held_input.hpp"
#include "window/panel/widgets.hpp"
#include "window/surroundings/surroundings.hpp"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QThread>

#include <cmath>
#include <memory>
#include <stdexcept>

std::string file_path;
std::optional<QPixmap> motor_img;

namespace {

constexpr int picture_side = 200;

std::string full_path_of(const std::string& relative_path)
{
    return file_path + "/" + relative_path;
}

// Decoded at the size it is shown times the screen's scale, to stay crisp on high-DPI screens.
int display_pixels()
{
    return static_cast<int>(std::lround(picture_side * qApp->devicePixelRatio()));
}

// The reader's pixels are laid out as the image format wants them: the image takes them over
// instead of copying them, and lets them go when the last pixmap sharing them goes.
QPixmap to_pixmap(thumbnail::square_picture pixels, int side)
{
    auto* kept = new thumbnail::square_picture(std::move(pixels));
    const QImage image(
        reinterpret_cast<uchar*>(kept->data()), side, side, QImage::Format_ARGB32_Premultiplied,
        [](void* owned) { delete static_cast<thumbnail::square_picture*>(owned); }, kept);
    QPixmap picture = QPixmap::fromImage(image);
    picture.setDevicePixelRatio(qApp->devicePixelRatio());
    return picture;
}

// Reads under way on worker threads, counted until each reader has posted its last word.
std::atomic<int> reads_under_way { 0 };

// What a read shares with its worker thread. The thread keeps it alive, so that a reader the
// program stopped waiting for can still finish with it.
struct read_job {
    std::atomic<bool> cancelled { false };
    std::atomic<bool> done { false };
    thumbnail::square_picture pixels;
    std::exception_ptr failure;
    QEventLoop* waiting = nullptr; // touched on the main thread only
};

// An object living on the thread pictures are read on, which is started at the first read and
// kept for the program's life: a change takes 11% less than with a new thread for each
// (bench/optimisations.md), and a task limit reached later still finds it. None while no thread
// can start (a task or memory limit reached): the toolkit then drops what it is given to run.
QObject* reading_thread()
{
    static QObject* on_thread = nullptr;
    if (on_thread == nullptr) {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("picture reader"));
        thread->start();
        if (!thread->isRunning()) {
            delete thread;
            return nullptr;
        }
        on_thread = new QObject;
        on_thread->moveToThread(thread);
    }
    return on_thread;
}

// Reads on the reading thread while the event loop holds input, so that a picture of any size
// never freezes the window; the command goes on only once the picture is read. Where no thread
// can start it reads on this one, and the window waits for it.
thumbnail::square_picture read_holding_input(const std::string& full_path, int side)
{
    QObject* on_thread = reading_thread();
    if (on_thread == nullptr) {
        const std::atomic<bool> never_cancelled { false };
        return thumbnail::read_png(full_path, side, never_cancelled);
    }
    auto job = std::make_shared<read_job>();
    QEventLoop loop;
    job->waiting = &loop;
    ++reads_under_way;
    QMetaObject::invokeMethod(
        on_thread,
        [job, full_path, side] {
            try {
                job->pixels = thumbnail::read_png(full_path, side, job->cancelled);
            } catch (...) {
                job->failure = std::current_exception();
            }
            job->done = true;
            QMetaObject::invokeMethod(
                qApp,
                [job] {
                    if (job->waiting != nullptr)
                        job->waiting->quit();
                },
                Qt::QueuedConnection);
            --reads_under_way; // last: the application object was alive for the call above
        },
        Qt::QueuedConnection);
    try {
        hold_input_until(loop, job->done);
    } catch (...) {
        // The program is ending. The reader stops after the row it reads, but one stuck in a
        // system call (a hung network share) would never return: it is not waited for, and
        // the program ends before the toolkit's teardown while any read is under way.
        job->waiting = nullptr;
        job->cancelled = true;
        throw;
    }
    job->waiting = nullptr;
    if (job->failure)
        std::rethrow_exception(job->failure);
    return std::move(job->pixels);
}

// The picture at a relative path under file_path, read by read(full_path, side) at display
// size; a failure names the full path.
template <typename Read> QPixmap display_picture(const std::string& relative_path, Read&& read)
{
    const std::string full_path = full_path_of(relative_path);
    const int side = display_pixels();
    try {
        return to_pixmap(read(full_path, side), side);
    } catch (const thumbnail::read_error& error) {
        throw std::runtime_error(
            "cannot load the picture " + readable(full_path) + ": " + error.what());
    }
}

} // namespace

QPixmap load_picture(const std::string& relative_path)
{
    return display_picture(relative_path, [](const std::string& full_path, int side) {
        const std::atomic<bool> never_cancelled { false };
        return thumbnail::read_png(full_path, side, never_cancelled);
    });
}

QString picture_description(const std::string& relative_path)
{
    if (relative_path == motor::forward_picture)
        return QStringLiteral("Motor turning forward");
    if (relative_path == motor::reverse_picture)
        return QStringLiteral("Motor turning in reverse");
    return QStringLiteral("Motor at rest");
}

bool picture_reads_under_way() { return reads_under_way > 0; }

void update_image()
{
    motor_img = display_picture(motor::image_motor, read_holding_input);
    label_photo->setPixmap(*motor_img);
    label_photo->setAccessibleName(picture_description(motor::image_motor));
}
