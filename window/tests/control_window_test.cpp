// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The control window driven as a user drives it, on the offscreen platform.
#include "motor/delay_setting.hpp"
#include "motor/state.hpp"
#include "motor/tests/state_table.hpp"
#include "tests/expected/look.hpp"
#include "window/accessibility/readable_colours.hpp"
#include "window/panel/start_up.hpp"
#include "window/panel/widgets.hpp"
#include "window/tests/captured_errors.hpp"
#include "window/tests/program_fixture.hpp"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

const QColor skyblue(135, 206, 235);
const QColor yellow(255, 255, 0);

using expected::warning_a;
using expected::warning_b;

// The contrast of a button's label with its fill: the drawn pixel inside the button that
// differs most from the fill is the label's own colour (its edges are blended).
double label_contrast(const QImage& shot, const QRect& button, const QColor& fill)
{
    double most = 1.0;
    const QRect inner = button.adjusted(button.height() / 2, 3, -button.height() / 2, -3);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            most = std::max(most, contrast_ratio(shot.pixelColor(x, y), fill));
    return most;
}

// Everything below this y belongs to the widget's outer edge: bottom edge + 1.
int below(const QWidget* w) { return w->geometry().bottom() + 1; }

} // namespace

class control_window_test : public QObject {
    Q_OBJECT

    QTemporaryDir program_folder;
    const QFont theme_font = QApplication::font();

    QString picture_path(const char* relative) const
    {
        return program_folder.filePath(QString::fromUtf8(relative));
    }

    QImage shown_picture() const { return label_photo->pixmap().toImage(); }

    // Where the shown picture differs from the file at relative by more than a level's rounding,
    // empty when it does not. The expectation is made without the program's reader, so that a
    // fault of the reader on some processor shows: Qt's own PNG decoder reads the 400 by 400
    // file, and each 2 by 2 block of it is averaged with premultiplied alpha.
    QString picture_difference(const char* relative) const
    {
        const QImage file = QImage(picture_path(relative)).convertToFormat(QImage::Format_RGBA8888);
        const QImage shown = shown_picture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (file.size() != QSize(400, 400) || shown.size() != QSize(200, 200))
            return QString("sizes %1x%2 and %3x%4")
                .arg(file.width())
                .arg(file.height())
                .arg(shown.width())
                .arg(shown.height());
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                int sums[4] = {};
                for (const QPoint& at :
                    { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1) }) {
                    const QColor c = file.pixelColor(2 * x + at.x(), 2 * y + at.y());
                    sums[0] += c.red() * c.alpha();
                    sums[1] += c.green() * c.alpha();
                    sums[2] += c.blue() * c.alpha();
                    sums[3] += c.alpha();
                }
                const int alpha = (sums[3] + 2) / 4;
                const auto colour = [&](int sum) { return std::min((sum + 510) / 1020, alpha); };
                const int expected[4]
                    = { colour(sums[0]), colour(sums[1]), colour(sums[2]), alpha };
                const QRgb got = shown.pixel(x, y);
                const int shown_levels[4] = { qRed(got), qGreen(got), qBlue(got), qAlpha(got) };
                for (int c = 0; c < 4; ++c)
                    if (std::abs(shown_levels[c] - expected[c]) > 1)
                        return QString("pixel %1,%2 channel %3: %4 shown, %5 expected")
                            .arg(x)
                            .arg(y)
                            .arg(c)
                            .arg(shown_levels[c])
                            .arg(expected[c]);
            }
        return {};
    }

    void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    // Every test starts a fresh program whose pictures lie in a folder of its own.
    void init() { start_program(program_folder); }
    void cleanup()
    {
        tear_down();
        QApplication::setFont(theme_font);
    }

    void start_up_window_shows_everything_in_order()
    {
        QCOMPARE(label->text(), "Control app Demo");
        QCOMPARE(labele->text(), "A simulation of how this code idea would work with a real motor");
        QCOMPARE(message_label->text(), expected::hint);
        QCOMPARE(timer_input->text(), "");
        QCOMPARE(timer_input->placeholderText(), "");
        QCOMPARE(send_time->text(), "Set timer");
        QCOMPARE(forwardButton->text(), "Move forward");
        QCOMPARE(stopButton->text(), "Stop");
        QCOMPARE(reverseButton->text(), "Reverse");
        QCOMPARE(label_photo->text(), "");
        QCOMPARE(picture_difference(expected::idle_picture), QString());
        QCOMPARE(label_photo->pixmap().deviceIndependentSize(), QSizeF(200, 200));

        QCOMPARE(label->font().family(), "Arial");
        QCOMPARE(label->font().pointSize(), 20);
        QCOMPARE(labele->font().family(), "Arial");
        QCOMPARE(labele->font().pointSize(), 14);
        QCOMPARE(message_label->font().family(), "Georgia");
        QCOMPARE(message_label->font().pointSize(), 15);

        QCOMPARE(root->size(), QSize(650, 550));
        QCOMPARE(root->minimumSize(), QSize(650, 550));
        QCOMPARE(root->maximumSize(), QSize(650, 550));
        // The program sets no title of its own: the toolkit's default is what shows.
        QCOMPARE(root->windowTitle(), QString());
        QVERIFY(root->windowIcon().availableSizes().contains(QSize(48, 48)));
    }

    // Each size of the window icon shows its file's pixels (read here by Qt's own reader).
    void window_icon_shows_its_files()
    {
        for (const int size : { 16, 24, 32, 48, 64 }) {
            const auto premultiplied = QImage::Format_RGBA8888_Premultiplied;
            const QImage expected = QImage(
                QStringLiteral(":/icons/io.github.motorcontrol.MotorControl-%1.png").arg(size))
                                        .convertToFormat(premultiplied);
            const QImage shown
                = root->windowIcon().pixmap(size).toImage().convertToFormat(premultiplied);
            QCOMPARE(shown.size(), QSize(size, size));
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    for (const int c : { 0, 1, 2, 3 })
                        QVERIFY2(qAbs(shown.constScanLine(y)[x * 4 + c]
                                     - expected.constScanLine(y)[x * 4 + c])
                                <= 1,
                            qPrintable(
                                QStringLiteral("size %1, pixel %2,%3").arg(size).arg(x).arg(y)));
        }
    }

    void layout_paddings_are_exact()
    {
        QCOMPARE(label->y(), 10);
        QCOMPARE(labele->y(), below(label) + 10 + 5);
        QCOMPARE(frame->y(), below(labele) + 5 + 10);
        QCOMPARE(label_photo->geometry(), QRect(10, 10, 200, 200));
        QCOMPARE(frame->size(), QSize(220, 220));
        QCOMPARE(message_label->y(), below(frame) + 10 + 10);
        QCOMPARE(timer_input->y(), below(message_label) + 10 + 10);
        for (QWidget* centred : { static_cast<QWidget*>(label), static_cast<QWidget*>(labele),
                 static_cast<QWidget*>(frame), static_cast<QWidget*>(message_label),
                 static_cast<QWidget*>(timer_input) })
            QVERIFY2(qAbs(centred->geometry().center().x() - 325) <= 1,
                qPrintable(centred->objectName()));

        QCOMPARE(send_time->x(), 10);
        QCOMPARE(forwardButton->x(), send_time->geometry().right() + 1 + 20);
        QCOMPARE(stopButton->x(), forwardButton->geometry().right() + 1 + 20);
        QCOMPARE(reverseButton->x(), stopButton->geometry().right() + 1 + 20);
        const int space_top = below(timer_input) + 10;
        for (QPushButton* button : { send_time, forwardButton, stopButton, reverseButton }) {
            const int above = button->y() - space_top;
            const int under = 550 - below(button);
            QVERIFY2(qAbs(above - under) <= 1, qPrintable(button->text()));
        }
    }

    // A desktop font of 24 points (KDE's or GNOME's setting, which the theme's font follows)
    // would make the row wider than the window: every button still shows its whole label.
    void buttons_fit_with_their_labels_at_any_desktop_font_size_data()
    {
        QTest::addColumn<qreal>("points");
        for (const qreal points : { 9.0, 12.0, 20.0, 24.0, 36.0 })
            QTest::newRow(qPrintable(QStringLiteral("%1 pt").arg(points))) << points;
    }
    void buttons_fit_with_their_labels_at_any_desktop_font_size()
    {
        QFETCH(qreal, points);
        tear_down();
        QFont large = theme_font;
        large.setPointSizeF(points);
        QApplication::setFont(large);
        start_program(program_folder);
        const qreal stop_points = stopButton->font().pointSizeF();
        for (QPushButton* button : { send_time, forwardButton, stopButton, reverseButton }) {
            // The label and a space on either side of it, clear of the rounded ends.
            const int label_width = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(
                button->width() >= label_width + 2 * 14, qPrintable(button->text() + " is cut"));
            QVERIFY2(button->geometry().right() < root->width(),
                qPrintable(button->text() + " runs past the window"));
        }
        if (points <= 12) // the theme's size is kept where it fits
            QCOMPARE(stop_points, points);
    }

    void three_line_warning_moves_the_row_down_and_keeps_it_visible()
    {
        const int row_before = send_time->y();
        press(forwardButton);
        press(reverseButton);
        QCOMPARE(message_label->text(), warning_b);
        QApplication::processEvents();
        QVERIFY(send_time->y() > row_before);
        QCOMPARE(timer_input->y(), below(message_label) + 20);
        for (QPushButton* button : { send_time, forwardButton, stopButton, reverseButton })
            QVERIFY2(below(button) <= 550 && button->isVisible(), qPrintable(button->text()));
        QCOMPARE(root->size(), QSize(650, 550));
        press(stopButton);
        QApplication::processEvents();
        QCOMPARE(send_time->y(), row_before);
    }

    // Every row of the table, reached as a user reaches it, and one longer sequence.
    void presses_follow_the_state_table_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QColor>("tone");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("q1");
        QTest::addColumn<bool>("q2");
        using expected::motion;
        const auto label_of = [](expected::command pressed) {
            return pressed == expected::command::forward ? "Move forward"
                : pressed == expected::command::stop     ? "Stop"
                                                         : "Reverse";
        };
        for (const expected::state_row& row : expected::state_table) {
            QStringList presses;
            if (row.found != motion::stopped)
                presses << (row.found == motion::forward ? "Move forward" : "Reverse");
            presses << label_of(row.pressed);
            const QString name = QString("%1 while %2")
                                     .arg(expected::name_of(row.pressed))
                                     .arg(expected::name_of(row.found));
            QTest::newRow(qPrintable(name))
                << presses << QString(row.message) << QColor(row.tone)
                << QString(row.picture != nullptr ? row.picture : expected::picture_of(row.found))
                << (row.after == motion::forward) << (row.after == motion::reverse);
        }
        QTest::newRow("forward, stop, reverse")
            << QStringList { "Move forward", "Stop", "Reverse" } << expected::started_reverse
            << skyblue << expected::reverse_picture << false << true;
    }

    void presses_follow_the_state_table()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, message);
        QFETCH(QColor, tone);
        QFETCH(QString, picture);
        // Before any command the hint is in the theme's ordinary text colour.
        QCOMPARE(message_label->palette().color(QPalette::WindowText),
            QApplication::palette().color(QPalette::WindowText));
        for (const QString& name : presses)
            press(button_labelled(name));
        QCOMPARE(message_label->text(), message);
        QCOMPARE(message_label->palette().color(QPalette::WindowText), tone);
        QCOMPARE(picture_difference(picture.toUtf8().constData()), QString());
        QTEST(motor::Q1, "q1");
        QTEST(motor::Q2, "q2");
    }

    void button_fills_and_hover_fills_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("hover_fill");
        const QPalette theme = QApplication::palette();
        QTest::newRow("Move forward") << "Move forward" << QColor(expected::forward_fill)
                                      << QColor(expected::forward_hover_fill);
        QTest::newRow("Stop") << "Stop" << QColor(expected::stop_fill)
                              << QColor(expected::stop_hover_fill);
        QTest::newRow("Reverse") << "Reverse" << theme.color(QPalette::Button)
                                 << theme.color(QPalette::Light);
        QTest::newRow("Set timer")
            << "Set timer" << theme.color(QPalette::Button) << theme.color(QPalette::Light);
    }

    void button_fills_and_hover_fills()
    {
        QFETCH(QString, button);
        QFETCH(QColor, fill);
        QFETCH(QColor, hover_fill);
        QPushButton* pressed = button_labelled(button);
        const QRect area = pressed->geometry();
        // Above the text in the middle of the button lies plain fill; the corner lies outside
        // the rounded end, on the window's background.
        const QPoint inside(area.center().x(), area.top() + 4);
        const QPoint corner = area.topLeft() + QPoint(1, 1);
        QTest::mouseMove(root, QPoint(2, 2));
        QApplication::processEvents();
        QImage shot = root->grab().toImage();
        QCOMPARE(shot.pixelColor(inside), fill);
        QCOMPARE(shot.pixelColor(corner), QApplication::palette().color(QPalette::Window));
        // Fully rounded: halfway along the end's curve, the top row is still background (a
        // radius even a little short of half the height would put fill there).
        const QPoint along_the_end(area.left() + area.height() / 4, area.top());
        QCOMPARE(shot.pixelColor(along_the_end), QApplication::palette().color(QPalette::Window));

        QVERIFY2(label_contrast(shot, area, fill) >= 4.5, "the label does not read on its fill");

        QTest::mouseMove(pressed);
        QVERIFY(QTest::qWaitFor([&] { return pressed->underMouse(); }));
        // Waits for the hover fill; the comparison after it says what was shown instead.
        static_cast<void>(QTest::qWaitFor(
            [&] { return root->grab().toImage().pixelColor(inside) == hover_fill; }));
        QCOMPARE(root->grab().toImage().pixelColor(inside), hover_fill);
        QVERIFY2(label_contrast(root->grab().toImage(), area, hover_fill) >= 4.5,
            "the label does not read under the pointer");
    }

    // Contrast follows WCAG 2's formula: each sRGB level made linear with the 2.4 power, the
    // channels weighted 0.2126, 0.7152 and 0.0722; every grey level and the four fills.
    void contrast_follows_the_wcag_formula()
    {
        const auto linear = [](int level) {
            const double channel = level / 255.0;
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        const auto luminance = [&](const QColor& c) {
            return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green())
                + 0.0722 * linear(c.blue());
        };
        QList<QColor> colours { QColor(expected::forward_fill),
            QColor(expected::forward_hover_fill), QColor(expected::stop_fill),
            QColor(expected::stop_hover_fill) };
        for (int level = 0; level < 256; ++level)
            colours.append(QColor(level, level, level));
        for (const QColor& colour : colours) {
            const double expected = 1.05 / (luminance(colour) + 0.05); // against white
            // Qt gives channels as float: agreement to a millionth, far finer than any
            // threshold the program checks.
            QVERIFY2(qAbs(contrast_ratio(colour, Qt::white) - expected) < 1e-6,
                qPrintable(colour.name()));
        }
    }

    // The focus ring stands out from the window around the button.
    void focus_ring_stands_out()
    {
        stopButton->setFocus();
        QApplication::processEvents();
        const QRect area = stopButton->geometry();
        const QColor ring = root->grab().toImage().pixelColor(area.left() + 1, area.center().y());
        QCOMPARE(ring, QApplication::palette().color(QPalette::Highlight));
        QVERIFY(contrast_ratio(ring, QApplication::palette().color(QPalette::Window)) >= 3.0);
    }

    void replaced_picture_shows_at_the_next_change()
    {
        QVERIFY(QFile::remove(picture_path(expected::forward_picture)));
        QVERIFY(QFile::copy(
            picture_path(expected::reverse_picture), picture_path(expected::forward_picture)));
        press(forwardButton);
        QCOMPARE(picture_difference(expected::reverse_picture), QString());
    }

    void deleted_picture_keeps_state_and_reports_failure()
    {
        captured_errors errors;
        QVERIFY(QFile::remove(picture_path(expected::forward_picture)));
        press(forwardButton);
        QCOMPARE(message_label->text(), expected::started_forward);
        QVERIFY(motor::Q1);
        QCOMPARE(picture_difference(expected::idle_picture), QString());
        const std::string report = errors.text();
        QVERIFY2(
            report.find(picture_path(expected::forward_picture).toStdString()) != std::string::npos,
            report.c_str());
        QCOMPARE(std::count(report.begin(), report.end(), '\n'), 1);

        press(stopButton); // still usable
        QCOMPARE(message_label->text(), expected::motor_stopped);
        QVERIFY(!motor::Q1);
        QCOMPARE(picture_difference(expected::idle_picture), QString());
    }

    void set_timer_through_the_entry()
    {
        QTest::keyClicks(timer_input, " 007 ");
        press(send_time);
        QCOMPARE(message_label->text(), timer_was_set(7));
        QCOMPARE(message_label->palette().color(QPalette::WindowText), skyblue);
        QCOMPARE(timer_input->text(), "");
        QCOMPARE(motor::timer, 7);

        QTest::keyClicks(timer_input, "2.5");
        press(send_time);
        QCOMPARE(message_label->text(), expected::not_an_integer);
        QCOMPARE(message_label->palette().color(QPalette::WindowText), yellow);
        QCOMPARE(timer_input->text(), "2.5");
        QCOMPARE(motor::timer, 7);
    }

    // Whatever is pasted is read whole: cut to Qt's default 32767 characters, these would read
    // as 0 seconds.
    void a_long_paste_is_read_whole_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("answer");
        const QString set_to_7 = timer_was_set(7);
        QTest::newRow("39,999 zeros, then 7") << QString(39999, '0') + "7" << set_to_7;
        QTest::newRow("999,999 zeros, then 7") << QString(999999, '0') + "7" << set_to_7;
        QTest::newRow("39,999 zeros, then x")
            << QString(39999, '0') + "x" << QString(expected::not_an_integer);
    }

    void a_long_paste_is_read_whole()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, answer);
        QGuiApplication::clipboard()->setText(pasted);
        timer_input->setFocus();
        QTest::keyClick(timer_input, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(timer_input->text().size(), pasted.size());
        press(send_time);
        QCOMPARE(message_label->text(), answer);
    }

    // A delay no wait can carry out: one line on the error output, nothing changes, and the
    // window goes on answering.
    void a_delay_that_cannot_be_waited_changes_nothing_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("reason");
        QTest::newRow("negative") << "-5"
                                  << "the start-up delay of -5 seconds is negative";
        QTest::newRow("longer than a timer can wait")
            << "2147484"
            << "a start-up delay of 2147484 seconds cannot be waited";
    }

    void a_delay_that_cannot_be_waited_changes_nothing()
    {
        QFETCH(QString, delay);
        QFETCH(QString, reason);
        QTest::keyClicks(timer_input, delay);
        press(send_time);
        const QString confirmed = message_label->text();
        for (QPushButton* start : { forwardButton, reverseButton }) {
            captured_errors errors;
            press(start);
            const QString report = QString::fromStdString(errors.text());
            QCOMPARE(report.count('\n'), 1);
            QVERIFY2(report.contains(reason), qPrintable(report));
            QCOMPARE(message_label->text(), confirmed);
            QVERIFY(!motor::Q1 && !motor::Q2);
            QCOMPARE(picture_difference(expected::idle_picture), QString());
        }
        press(stopButton);
        QCOMPARE(message_label->text(), expected::already_stopped);
    }

    // Presses made during the wait of a start, by mouse, key or a screen reader's "press": each
    // is carried out after the start, in the order made. Accessibility actions are not user
    // input, so the wait does not hold them back; the commands they run must still wait.
    // Input sent to the top-level window goes through the toolkit's window system queue, as
    // real input does, and so meets what holds input during a wait.
    static void click_in_window(QWidget* target)
    {
        QTest::mouseClick(
            root->windowHandle(), Qt::LeftButton, {}, target->mapTo(root, target->rect().center()));
    }

    void presses_during_a_wait_run_after_the_start_in_order_data()
    {
        QTest::addColumn<QStringList>("during_wait"); // "how:what"
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("q1");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("entry");
        // The start, "Stop", a second start (after its own wait), then a refused reverse.
        QTest::newRow("mouse") << QStringList { "mouse:Stop", "mouse:Move forward",
            "mouse:Reverse" } << QString(warning_b)
                               << true << expected::forward_picture << "";
        QTest::newRow("stop") << QStringList { "mouse:Stop" } << expected::motor_stopped << false
                              << expected::idle_picture << "";
        // Space presses "Move forward", which the start's click focused. Run out of order, it
        // would start the motor again after the stop.
        QTest::newRow("key and accessibility")
            << QStringList { "key: ", "accessibility:Stop" } << expected::motor_stopped << false
            << expected::idle_picture << "";
        // "Set timer" finds the entry empty: the click on the entry and the 7 typed after it
        // come later. Let through at once, they would put 7 there first.
        QTest::newRow("set timer, then typing")
            << QStringList { "mouse:Set timer", "mouse:entry", "key:7" }
            << expected::started_forward << true << expected::forward_picture << "7";
        // The refused "Reverse" puts a three-line warning up, which moves the entry down: the
        // click aimed at the entry where it was shown must still reach it. The hand's pause
        // gives the warning's new layout time to take effect before that click is carried out.
        QTest::newRow("warning, then a click on the entry it moved")
            << QStringList { "mouse:Reverse", "pause:400", "mouse:entry", "key:7" }
            << QString(warning_b) << true << expected::forward_picture << "7";
        // The clipboard changes after the paste and before the wait ends: the entry takes what
        // the hand pasted.
        QTest::newRow("paste, then the clipboard changed")
            << QStringList { "clipboard:7", "mouse:entry", "paste:", "clipboard:9" }
            << expected::started_forward << true << expected::forward_picture << "7";
    }

    void presses_during_a_wait_run_after_the_start_in_order()
    {
        QFETCH(QStringList, during_wait);
        QFETCH(QString, message);
        QFETCH(QString, picture);
        QTest::keyClicks(timer_input, "1");
        press(send_time);
        QString shown_during_wait;
        QTimer::singleShot(300, [&] {
            shown_during_wait = message_label->text();
            for (const QString& step : during_wait) {
                const QString how = step.section(':', 0, 0);
                const QString what = step.section(':', 1);
                if (how == "key") {
                    QTest::keyClick(root->windowHandle(), what.at(0).toLatin1());
                    continue;
                }
                if (how == "pause") {
                    QTest::qWait(what.toInt());
                    continue;
                }
                if (how == "clipboard") {
                    QGuiApplication::clipboard()->setText(what);
                    continue;
                }
                if (how == "paste") {
                    QTest::keyClick(root->windowHandle(), Qt::Key_V, Qt::ControlModifier);
                    continue;
                }
                QWidget* target
                    = what == "entry" ? static_cast<QWidget*>(timer_input) : button_labelled(what);
                if (how == "mouse")
                    click_in_window(target);
                else if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(target))
                    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
        });
        click_in_window(forwardButton);
        static_cast<void>(QTest::qWaitFor([&] { return message_label->text() == message; }));
        QCOMPARE(message_label->text(), message);
        QCOMPARE(shown_during_wait, timer_was_set(1));
        QTEST(motor::Q1, "q1");
        QVERIFY(!motor::Q2);
        QCOMPARE(picture_difference(picture.toUtf8().constData()), QString());
        QTEST(timer_input->text(), "entry");
    }

    void missing_idle_picture_fails_start_up_naming_the_file()
    {
        cleanup();
        QVERIFY(QFile::remove(picture_path(expected::idle_picture)));
        try {
            start_up(program_folder.path().toStdString());
            QFAIL("start-up went on without its idle picture");
        } catch (const std::runtime_error& failure) {
            QVERIFY2(
                std::string(failure.what()).find(picture_path(expected::idle_picture).toStdString())
                    != std::string::npos,
                failure.what());
        }
        QVERIFY(root == nullptr);
    }
};

QTEST_MAIN(control_window_test)
#include "control_window_test.moc"
