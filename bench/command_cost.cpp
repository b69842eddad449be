// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// What one change of state costs: a press of "Move forward", then of "Stop", each ending with
// its new picture read from disk, scaled and painted. Run with -median N for a median.
// BENCH_PICTURE_SIDE (environment) sets the side of picture files written by Qt; unset, the
// shipped pictures are used as they are.
#include "motor/state.hpp"
#include "window/panel/start_up.hpp"
#include "window/panel/widgets.hpp"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class command_cost : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        // BENCH_PICTURE_SIDE unset: the shipped pictures as they are.
        const int side = qEnvironmentVariableIntValue("BENCH_PICTURE_SIDE");
        QDir().mkpath(folder.filePath("Images"));
        for (const char* name :
            { motor::idle_picture, motor::forward_picture, motor::reverse_picture }) {
            const QString shipped = QString(SOURCE_FOLDER "/") + name;
            const QString copy = folder.filePath(name);
            if (side == 0) {
                QVERIFY(QFile::copy(shipped, copy));
                continue;
            }
            const QImage picture = QImage(shipped).scaled(
                side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QVERIFY(picture.save(copy));
        }
        if (side != 0)
            qInfo("pictures of %d by %d pixels", side, side);
        start_up(folder.path().toStdString());
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root));
    }

    void cleanupTestCase() { tear_down(); }

    // Two changes per round: divide the figure by two for one change.
    void forward_then_stop()
    {
        QBENCHMARK
        {
            forwardButton->click();
            root->repaint();
            stopButton->click();
            root->repaint();
        }
    }
};

QTEST_MAIN(command_cost)
#include "command_cost.moc"
