// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Starts the program for a widget test, with its pictures in a folder of the test's own.
#pragma once

#include "motor/tests/state_table.hpp"
#include "window/panel/start_up.hpp"
#include "window/panel/widgets.hpp"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <string>

/// The confirmation of a delay of this many seconds.
inline QString timer_was_set(long long seconds)
{
    return QString::fromStdString(expected::confirmation_of(std::to_string(seconds)));
}

/// Copies the three pictures under folder/Images, runs start-up there and shows the window.
inline void start_program(const QTemporaryDir& folder)
{
    QVERIFY(folder.isValid());
    QDir().mkpath(folder.filePath("Images"));
    for (const char* picture : expected::pictures) {
        const QString target = folder.filePath(picture);
        QFile::remove(target);
        QVERIFY(QFile::copy(QString(SOURCE_FOLDER "/") + picture, target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    start_up(folder.path().toStdString());
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root));
}

/// The button of the row that shows this label, as a user finds it.
inline QPushButton* button_labelled(const QString& text)
{
    for (QPushButton* button : { send_time, forwardButton, stopButton, reverseButton })
        if (button->text() == text)
            return button;
    qFatal("no button labelled %s", qPrintable(text));
}
