// Reading the motor pictures from disk, every time, at display size.
#include "pictures.hpp"

#include "state.hpp"
#include "widgets.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>

#include <stdexcept>

QString file_path;
std::optional<QPixmap> motor_img;

namespace {

constexpr int picture_side = 200;

// The reader's own reason, made exact where it is vague: it says "File not found" for any file
// it cannot open, and gives no size when a picture is too large to decode.
QString failure_reason(const QImageReader& reader, const QString& full_path)
{
    if (reader.error() == QImageReader::FileNotFoundError) {
        if (QFileInfo(full_path).isDir())
            return QStringLiteral("it is a folder, not a file");
        QFile file(full_path);
        if (!file.open(QIODevice::ReadOnly))
            return file.errorString();
    }
    const QSize size = QImageReader(full_path).size(); // a fresh reader: this one has failed
    // At least one byte a pixel whatever the format, so this never blames the size wrongly.
    const qint64 megabytes = qint64(size.width()) * size.height() / (1024 * 1024);
    if (size.isValid() && megabytes > QImageReader::allocationLimit())
        return QStringLiteral("%1: the picture is %2 by %3 pixels, more than the %4 MB the "
                              "reader decodes")
            .arg(reader.errorString())
            .arg(size.width())
            .arg(size.height())
            .arg(QImageReader::allocationLimit());
    return reader.errorString();
}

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
            + failure_reason(reader, full_path).toStdString());
    QPixmap picture = QPixmap::fromImage(std::move(image));
    picture.setDevicePixelRatio(scale);
    return picture;
}

QString picture_description(const std::string& relative_path)
{
    if (relative_path == motor::forward_picture)
        return QStringLiteral("Motor turning forward");
    if (relative_path == motor::reverse_picture)
        return QStringLiteral("Motor turning in reverse");
    return QStringLiteral("Motor at rest");
}

void update_image()
{
    motor_img = load_picture(motor::image_motor);
    label_photo->setPixmap(*motor_img);
    label_photo->setAccessibleName(picture_description(motor::image_motor));
}
