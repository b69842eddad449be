// Reading the motor pictures from disk, every time, at display size.
#include "pictures.hpp"

#include "state.hpp"
#include "widgets.hpp"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>

#include <stdexcept>

QString file_path;
std::optional<QPixmap> motor_img;

namespace {

constexpr int picture_side = 200;

} // namespace

QPixmap load_picture(const std::string& relative_path)
{
    const QString full_path = QDir(file_path).filePath(QString::fromStdString(relative_path));
    // Decode at the size it is shown (times the screen's scale, to stay crisp on high-DPI
    // screens); a reader that can scale while decoding then never holds the full-size image.
    const qreal scale = qApp->devicePixelRatio();
    QImageReader reader(full_path);
    reader.setScaledSize(QSize(picture_side, picture_side) * scale);
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("cannot load the picture " + full_path.toStdString() + ": "
            + reader.errorString().toStdString());
    QPixmap picture = QPixmap::fromImage(std::move(image));
    picture.setDevicePixelRatio(scale);
    return picture;
}

void update_image()
{
    motor_img = load_picture(motor::image_motor);
    label_photo->setPixmap(*motor_img);
}
