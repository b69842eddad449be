// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Broken picture files, for each of the three pictures, at start-up and during a run: the
// program must not crash, must name the file and the reason on the error output, and must
// leave the state as the commands say (the state changes, the picture on screen stays).
#include "motor/state.hpp"
#include "motor/tests/state_table.hpp"
#include "window/panel/pictures.hpp"
#include "window/panel/start_up.hpp"
#include "window/panel/widgets.hpp"
#include "window/surroundings/surroundings.hpp"
#include "window/tests/captured_errors.hpp"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Runs one data-driven test whose rows pair a way of breaking a file with the picture it hits.
// Each row goes through two phases on the same temporary program folder: the file is broken before
// start-up, then, with whole pictures again, between start-up and the button press that reads it.
// The phases share the program's globals (root, the buttons, the motor outputs), so the first
// program has to be torn down before the second starts. What reaches the error output is captured
// separately in each phase and searched for the broken file's path.
class picture_faults_test : public QObject {
    Q_OBJECT

    QTemporaryDir program_folder;

    QString path_of(const QString& relative) const { return program_folder.filePath(relative); }

    // Empties the folder first because a fault may have left a directory, a pipe or links under a
    // picture's name, and QFile::copy does not overwrite what exists.
    void fresh_pictures()
    {
        QDir images(program_folder.filePath("Images"));
        images.removeRecursively();
        QVERIFY(QDir().mkpath(images.path()));
        for (const char* picture : expected::pictures)
            QVERIFY(QFile::copy(QString(":/") + picture, program_folder.filePath(picture)));
    }

    void apply_fault(const QString& fault, const QString& path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Read before the file is removed: the truncated and the unreadable variants are made from
        // these bytes.
        const QByteArray original = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The name has to be free, or mkdir, link and mkfifo below would fail.
        QFile::remove(path);
        const auto write = [&](const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        if (fault == "missing")
            return;
        // Truncation keeps the first third, so 3000 bytes become 1000. The GIF bytes are given
        // with their length, 13, because they contain zeros: read as a C string they would end
        // after 7.
        if (fault == "zero bytes")
            write({});
        else if (fault == "truncated PNG")
            write(original.left(original.size() / 3));
        else if (fault == "text renamed .png")
            write("this is a note, not a picture\n");
        else if (fault == "directory in its place")
            QVERIFY(QDir().mkdir(path));
        else if (fault == "no read permission") {
            write(original);
            // Taken away after writing, leaving a file that is there, with its full content, but
            // cannot be opened for reading.
            QFile::setPermissions(path, QFileDevice::WriteOwner);
        } else if (fault == "symbolic-link loop") {
            // Two links that name each other; the first dangles until the second is made.
            QVERIFY(QFile::link(path + ".loop", path));
            QVERIFY(QFile::link(path, path + ".loop"));
        } else if (fault == "named pipe in its place")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (fault == "GIF renamed .png")
            write(QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13));
        else
            QFAIL("unknown fault");
    }

    // The report must spell the path exactly as path_of does, followed by a colon, a space and at
    // least one character before the line ends.
    static void expect_report(const std::string& report, const QString& path)
    {
        const std::string named = path.toStdString() + ": ";
        const auto at = report.find(named);
        QVERIFY2(at != std::string::npos, report.c_str());
        const auto reason_end = report.find('\n', at);
        QVERIFY2(reason_end > at + named.size(), "the report gives no reason");
    }

private slots:
    // QtTest calls this after every row, also a skipped one, so tear_down must cope with no
    // program running.
    void cleanup() { tear_down(); }

    void fault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("picture");
        // Row values reach apply_fault as plain text: a fault added here needs a branch of the
        // same wording there, or its rows fail as unknown.
        for (const char* fault : { "missing", "zero bytes", "truncated PNG", "text renamed .png",
                 "directory in its place", "no read permission", "symbolic-link loop",
                 "named pipe in its place", "GIF renamed .png" })
            for (const char* picture : expected::pictures)
                QTest::addRow("%s: %s", fault, picture) << fault << picture;
    }

    void fault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, picture);
        if (fault == "no read permission" && geteuid() == 0)
            QSKIP("root reads a file whatever its permissions; run this test as another user");
        const QString path = path_of(picture);
        const bool idle = picture == expected::idle_picture;

        // At start-up only the idle picture is read.
        fresh_pictures();
        apply_fault(fault, path);
        {
            captured_errors errors;
            if (idle) {
                try {
                    start_up(program_folder.path().toStdString());
                    QFAIL("start-up went on without a readable idle picture");
                } catch (const std::runtime_error& failure) {
                    // Puts the exception's text on the error output, where expect_report looks for
                    // it.
                    report_failure(failure.what()); // as main() does
                }
                QVERIFY(root == nullptr);
                expect_report(errors.text(), path);
            } else {
                start_up(program_folder.path().toStdString());
                QVERIFY(root != nullptr);
                cleanup();
            }
        }

        // During a run the file breaks after start-up, before the press that reads it.
        fresh_pictures();
        start_up(program_folder.path().toStdString());
        root->show();
        // The program starts with the idle picture, so stopping at once could not show whether the
        // picture stayed. Running forward first puts another one on screen and gives the stop an
        // output to switch off.
        if (idle)
            QTest::mouseClick(forwardButton, Qt::LeftButton);
        const QImage on_screen = label_photo->pixmap().toImage();
        apply_fault(fault, path);
        captured_errors errors;
        QPushButton* press = idle                  ? stopButton
            : picture == expected::forward_picture ? forwardButton
                                                   : reverseButton;
        QTest::mouseClick(press, Qt::LeftButton);
        QCOMPARE(label_photo->pixmap().toImage(), on_screen);
        expect_report(errors.text(), path);
        qInfo("reported: %s", errors.text().c_str());
        // A reverse row expects Q1 off and Q2 on; an idle row, whose press is stop, expects both
        // off.
        QCOMPARE(motor::Q1, picture == expected::forward_picture);
        QCOMPARE(motor::Q2, picture == expected::reverse_picture);
        QCOMPARE(message_label->text(),
            idle                                       ? expected::motor_stopped
                : picture == expected::forward_picture ? expected::started_forward
                                                       : expected::started_reverse);
        // Still usable.
        QTest::mouseClick(stopButton, Qt::LeftButton);
        QVERIFY(!motor::Q1 && !motor::Q2);
    }
};

// The class has Q_OBJECT inside a .cpp file, so moc's output is included after it; without that
// the meta-object code would be missing at link time.
QTEST_MAIN(picture_faults_test)
#include "picture_faults_test.moc"
