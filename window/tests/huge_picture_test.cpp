// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Pictures far larger than any screen are shown at display size in bounded memory, and the
// window keeps answering while one is read.
#include "motor/state.hpp"
#include "thumbnail/tests/png_writer.hpp"
#include "window/panel/start_up.hpp"
#include "window/panel/widgets.hpp"
#include "window/tests/program_fixture.hpp"

#include <QLabel>
#include <QTimer>

#include <sys/resource.h>

#include <cstring>

namespace {

long peak_resident_mib()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

class huge_picture_test : public QObject {
    Q_OBJECT

    QTemporaryDir program_folder;

private slots:
    void init() { start_program(program_folder); }
    void cleanup() { tear_down(); }

    void shown_while_the_window_answers_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("30000 by 30000") << 30000;
        QTest::newRow("40000 by 40000") << 40000;
    }

    void shown_while_the_window_answers()
    {
        QFETCH(int, side);
        const auto width = static_cast<std::uint32_t>(side);
        // White above, black below: a few megabytes of file, gigabytes of pixels.
        test_png::write_grey_rows(program_folder.filePath(expected::forward_picture).toStdString(),
            width, width, [width](std::uint32_t y, unsigned char* row) {
                std::memset(row, y < width / 2 ? 255 : 0, width);
            });

        int paints_during_read = 0;
        QTimer painter;
        QObject::connect(&painter, &QTimer::timeout, [&] {
            root->repaint();
            ++paints_during_read;
        });
        painter.start(20);
        // A press during the read is carried out once the start is done.
        QTimer::singleShot(50, [] { reverseButton->click(); });
        QTest::mouseClick(forwardButton, Qt::LeftButton);
        painter.stop();

        QVERIFY2(paints_during_read >= 3, "the window did not paint while the picture was read");
        QVERIFY(motor::Q1);
        QVERIFY(message_label->text().startsWith(QString(expected::already_forward) + "\n"));
        const QImage shown = label_photo->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(200, 200));
        QCOMPARE(shown.pixelColor(100, 50), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(100, 150), QColor(Qt::black));
        // The file holds 4 * side * side bytes once decoded (6.4 GB at 40000); the reader keeps
        // one row of it. The bound leaves room for Qt and the sanitizers' own memory.
        qInfo("peak resident memory of the whole test: %ld MiB", peak_resident_mib());
        QVERIFY2(peak_resident_mib() < 1024, "the picture was not read row by row");
    }
};

QTEST_MAIN(huge_picture_test)
#include "huge_picture_test.moc"
