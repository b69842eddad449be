// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Everything a mouse user can do, done from the keyboard and seen through accessibility.
#include "motor/state.hpp"
#include "motor/tests/state_table.hpp"
#include "window/tests/program_fixture.hpp"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace {

// Every accessibility event raised while it lives, as (object, type).
struct recorded_events {
    // Static because installUpdateHandler takes a plain function pointer, so the handler lambda
    // cannot capture an object. The list is therefore shared between recorders, and only one may
    // live at a time.
    static inline std::vector<std::pair<QObject*, QAccessible::Event>> seen;
    recorded_events()
    {
        // The list outlives each recorder, so events from an earlier test or data row would
        // otherwise be counted again.
        seen.clear();
        QAccessible::installUpdateHandler(
            [](QAccessibleEvent* event) { seen.emplace_back(event->object(), event->type()); });
    }
    // Passing null removes the handler, and Qt delivers accessibility events to the platform
    // again.
    ~recorded_events() { QAccessible::installUpdateHandler(nullptr); }
    static int count(QObject* object, QAccessible::Event type)
    {
        // Both the object and the type must match, so an event raised for a parent or child of the
        // widget does not count.
        return int(std::count(seen.begin(), seen.end(), std::pair { object, type }));
    }
};

QAccessible::Role accessible_role(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->role();
}

QString accessible_text(QWidget* widget, QAccessible::Text kind)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // Without an interface the text is empty, so the name check fails with the widget's class name
    // as its message.
    return face ? face->text(kind) : QString();
}

} // namespace

// Qt Test calls init and cleanup around each data row as well as each plain test. The expected
// answers rely on this: every row begins with the motor at rest and the entry empty.
class keyboard_and_accessibility_test : public QObject {
    Q_OBJECT

    QTemporaryDir program_folder;

private slots:
    // Qt raises accessibility events only while assistive technology listens: the test runs
    // with the AT-SPI bus up (see with_accessibility_bus.sh).
    void initTestCase()
    {
        // The wait runs the event loop, through which activation arrives. If it fails, Qt Test
        // skips the test functions.
        QVERIFY(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
    }

    void init()
    {
        start_program(program_folder);
        root->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks and the keys sent to the focused widget need this wait.
        QVERIFY(QTest::qWaitForWindowActive(root));
    }
    void cleanup() { tear_down(); }

    void tab_moves_along_the_entry_and_the_row()
    {
        QCOMPARE(QApplication::focusWidget(), timer_input); // typing a delay needs no click
        // The entry stands first and last to show that Tab wraps round. The loop starts at 1
        // because the line above has already checked element 0.
        const std::vector<QWidget*> order
            = { timer_input, send_time, forwardButton, stopButton, reverseButton, timer_input };
        for (std::size_t i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        // Focus is back on the entry here, so one step backwards must wrap to the last button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), reverseButton);
    }

    void keys_press_the_focused_button_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("message");
        // Return is the main key and Enter the one on the keypad; Qt reports them as different
        // keys, so each has its own row. Three keys on four buttons give 12 rows.
        for (const auto& [key, name] : { std::pair { Qt::Key_Space, "Space" },
                 std::pair { Qt::Key_Return, "Return" }, std::pair { Qt::Key_Enter, "Enter" } }) {
            QTest::addRow("Move forward, %s", name)
                << "Move forward" << int(key) << expected::started_forward;
            QTest::addRow("Stop, %s", name) << "Stop" << int(key) << expected::already_stopped;
            QTest::addRow("Reverse, %s", name)
                << "Reverse" << int(key) << expected::started_reverse;
            QTest::addRow("Set timer, %s", name)
                << "Set timer" << int(key) << expected::hint; // empty entry: no answer
        }
    }

    void keys_press_the_focused_button()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, message);
        QPushButton* focused = button_labelled(button);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key(key));
        QCOMPARE(message_label->text(), message);
    }

    void enter_in_the_entry_sets_the_timer()
    {
        timer_input->setFocus();
        QTest::keyClicks(timer_input, "5");
        // The key goes to the entry itself, not to the button beside it. With "5" typed, the
        // message, the motor's timer and the emptied entry must all show that the delay was taken.
        QTest::keyClick(timer_input, Qt::Key_Return);
        QCOMPARE(message_label->text(), timer_was_set(5));
        QCOMPARE(motor::timer, 5);
        QCOMPARE(timer_input->text(), "");
    }

    void every_widget_has_an_accessible_name()
    {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        // findChildren searches all levels but leaves out the object it is called on, so the
        // window is added by hand.
        widgets.prepend(root);
        for (QWidget* widget : widgets)
            QVERIFY2(!accessible_text(widget, QAccessible::Name).isEmpty(),
                widget->metaObject()->className());
        QVERIFY(accessible_text(timer_input, QAccessible::Description).contains("whole number"));
        QVERIFY(accessible_text(timer_input, QAccessible::Description).contains("seconds"));
    }

    void the_picture_says_the_state_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("name");
        QTest::newRow("at start") << QStringList {} << "Motor at rest";
        QTest::newRow("forward") << QStringList { "Move forward" } << "Motor turning forward";
        QTest::newRow("reverse") << QStringList { "Reverse" } << "Motor turning in reverse";
        QTest::newRow("stopped") << QStringList { "Reverse", "Stop" } << "Motor at rest";
    }

    void the_picture_says_the_state()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, name);
        // Made after init has started the program, so names set during start-up are not counted.
        recorded_events events;
        for (const QString& press : presses)
            QTest::mouseClick(button_labelled(press), Qt::LeftButton);
        QCOMPARE(accessible_text(label_photo, QAccessible::Name), name);
        // Every press in the table changes the state, so each must raise exactly one event: none
        // for "at start", two for "stopped", which goes from rest to reverse and back.
        QCOMPARE(
            recorded_events::count(label_photo, QAccessible::NameChanged), int(presses.size()));
    }

    // Orca speaks a notification each time it is shown, also when the answer repeats.
    void every_answer_is_announced_once()
    {
        QCOMPARE(accessible_role(message_label), QAccessible::Notification);
        recorded_events events;
        const QStringList presses = { "Stop", "Stop", "Move forward", "Reverse" };
        for (int pressed = 1; pressed <= int(presses.size()); ++pressed) {
            QTest::mouseClick(button_labelled(presses[pressed - 1]), Qt::LeftButton);
            // Compared after every press, not once at the end, so a double announcement cannot
            // make up for a missing one. The second Stop repeats the same answer and must still
            // bring the count to 2.
            QCOMPARE(recorded_events::count(message_label, QAccessible::ObjectShow), pressed);
        }
        // The last press asks for reverse while the motor turns forward, so the notification's
        // name must be that warning.
        QCOMPARE(accessible_text(message_label, QAccessible::Name),
            QString::fromUtf8(expected::warning_b));
    }

    // Roles that say what each thing is, and the window's children in the screen's reading
    // order (the widgets are made in another).
    void the_tree_reads_as_the_screen()
    {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(root);
        QCOMPARE(window->role(), QAccessible::Window);
        const std::vector<std::pair<QWidget*, QAccessible::Role>> reading_order
            = { { label, QAccessible::StaticText }, { labele, QAccessible::StaticText },
                  { frame, QAccessible::Grouping }, { message_label, QAccessible::Notification },
                  { timer_input, QAccessible::EditableText }, { send_time, QAccessible::Button },
                  { forwardButton, QAccessible::Button }, { stopButton, QAccessible::Button },
                  { reverseButton, QAccessible::Button } };
        // A mismatch leaves the test here, which keeps the index into reading_order below within
        // its nine entries.
        QCOMPARE(window->childCount(), int(reading_order.size()));
        for (int i = 0; i < window->childCount(); ++i) {
            const auto& [widget, role] = reading_order[std::size_t(i)];
            QAccessibleInterface* child = window->child(i);
            QCOMPARE(child->object(), widget);
            QCOMPARE(child->role(), role);
            // Assistive technology walks the tree both ways, so the child's index and parent must
            // agree with the lookup that found it.
            QCOMPARE(window->indexOfChild(child), i);
            QCOMPARE(child->parent(), window);
        }
        // The picture is not among the window's direct children listed above, so its role is
        // checked separately.
        QCOMPARE(accessible_role(label_photo), QAccessible::Graphic);
    }
};

QTEST_MAIN(keyboard_and_accessibility_test)
#include "keyboard_and_accessibility_test.moc"
