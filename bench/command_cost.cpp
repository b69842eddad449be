// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// What one change of state costs: a press of "Move forward", then of "Stop", each ending with
// its new picture read from disk, scaled and painted. Run with -median N for a median.
// BENCH_PICTURE_SIDE (environment, default 200) sets the side of the picture files.
#include "start_up.hpp"
#include "widgets.hpp"

#include <QDir>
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
        const int side = qEnvironmentVariableIntValue("BENCH_PICTURE_SIDE") > 0
            ? qEnvironmentVariableIntValue("BENCH_PICTURE_SIDE")
            : 200;
        QDir().mkpath(folder.filePath("Images"));
        for (const char* name : { "motor.png", "motorforward.png", "motorreverse.png" }) {
            const QImage picture
                = QImage(QString(PICTURES_FOLDER "/") + name)
                      .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QVERIFY(picture.save(folder.filePath(QString("Images/") + name)));
        }
        qInfo("pictures of %d by %d pixels", side, side);
        start_up(folder.path());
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
