// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// While a command waits the event loop runs, so that the window paints and can be closed, but a
// press must not act before the command is done. Mouse and key input for the window is queued
// with the commands that other routes (a screen reader's "press") start, and carried out
// afterwards in arrival order.
#include "window/waits.hpp"

#include "window/command_queue.hpp"
#include "window/held_keys.hpp"

#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <climits>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

QEventLoop* holding_loop = nullptr; // the loop of the wait under way, if any

bool is_user_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    // Touch and tablet input that no widget takes comes back as mouse input, which is held.
    default:
        return false;
    }
}

// Makes, when called, a copy of the event as it was when it came. Qt's pointer events share
// their point with the pointing device, which every later pointer event moves: a copy kept
// until later would be carried out where the pointer is by then. So the values are kept, and
// the event is made just before it is carried out.
using event_maker = std::function<std::unique_ptr<QEvent>()>;

event_maker wheel_copy(const QWheelEvent* wheel, QPoint pixels, QPoint angle)
{
    return [position = wheel->position(), global = wheel->globalPosition(), pixels, angle,
               buttons = wheel->buttons(), modifiers = wheel->modifiers(), phase = wheel->phase(),
               inverted = wheel->inverted(), device = wheel->pointingDevice(),
               time = wheel->timestamp()] {
        auto copy = std::make_unique<QWheelEvent>(position, global, pixels, angle, buttons,
            modifiers, phase, inverted, Qt::MouseEventNotSynthesized, device);
        copy->setTimestamp(time);
        return copy;
    };
}

event_maker copy_of(const QEvent* event)
{
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(event))
        return [type = mouse->type(), position = mouse->position(), scene = mouse->scenePosition(),
                   global = mouse->globalPosition(), button = mouse->button(),
                   buttons = mouse->buttons(), modifiers = mouse->modifiers(),
                   device = mouse->pointingDevice(), time = mouse->timestamp()] {
            auto copy = std::make_unique<QMouseEvent>(
                type, position, scene, global, button, buttons, modifiers, device);
            copy->setTimestamp(time);
            return copy;
        };
    if (const auto* wheel = dynamic_cast<const QWheelEvent*>(event))
        return wheel_copy(wheel, wheel->pixelDelta(), wheel->angleDelta());
    return [kept = std::shared_ptr<QEvent>(event->clone())] {
        return std::unique_ptr<QEvent>(kept->clone());
    };
}

// Input reaches a window first and is then passed on to the widget under the pointer or with
// the focus; taken at the window, a press has done nothing yet (not even moved the focus).
class input_holder : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (holding_loop == nullptr)
            return false;
        // What the input method makes of keys that come while the entry has the focus (a
        // composed letter, a word) goes to the entry, not through the window.
        if (event->type() == QEvent::InputMethod) {
            hold(watched, event);
            return true;
        }
        if (!watched->isWindowType())
            return false;
        if (event->type() == QEvent::Drop) {
            hold_drop(watched, static_cast<QDropEvent*>(event));
            return true;
        }
        if (!is_user_input(event->type()))
            return false;
        if (!added_to_last_wheel_turns(watched, event))
            hold(watched, event);
        return true;
    }

private:
    // A drop is taken as the window would take it (the program it came from finishes its
    // drag), and carried out in its turn: the dragged data copied, as it is gone once the drag
    // is over, and the drag entering again where it was dropped, as a drop needs.
    static void hold_drop(QObject* watched, QDropEvent* drop)
    {
        auto dropped = std::make_shared<QMimeData>();
        for (const QString& format : drop->mimeData()->formats())
            dropped->setData(format, drop->mimeData()->data(format));
        drop->acceptProposedAction();
        run_after_command([receiver = QPointer<QObject>(watched), dropped,
                              position = drop->position(), actions = drop->possibleActions(),
                              buttons = drop->buttons(), modifiers = drop->modifiers()] {
            if (!receiver)
                return;
            QDragEnterEvent enter(position.toPoint(), actions, dropped.get(), buttons, modifiers);
            QCoreApplication::sendEvent(receiver, &enter);
            QDropEvent again(position, actions, dropped.get(), buttons, modifiers);
            QCoreApplication::sendEvent(receiver, &again);
        });
    }

    // The last wheel turn held. Turns come by the thousand during a long wait: one that
    // follows another with nothing queued in between is added to it, so that holding them
    // takes little memory and drops nothing. (Moves are not held: Qt moves the pointer to
    // where a press or release is before carrying it out.)
    struct wheel_turns {
        QPointer<QObject> receiver;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        Qt::ScrollPhase phase = Qt::NoScrollPhase;
        QPoint pixels, angle; // added up
        std::shared_ptr<event_maker> make;
        std::size_t queued_as = 0;
    };
    wheel_turns last;
    static constexpr int most_added = 1 << 24; // far from int's limits

    bool added_to_last_wheel_turns(QObject* watched, const QEvent* event)
    {
        const auto* wheel = dynamic_cast<const QWheelEvent*>(event);
        if (wheel == nullptr || last.make == nullptr || last.receiver != watched
            || last.queued_as != actions_queued_so_far() || last.buttons != wheel->buttons()
            || last.modifiers != wheel->modifiers() || last.phase != wheel->phase()
            || last.angle.manhattanLength() + last.pixels.manhattanLength() > most_added)
            return false;
        last.pixels += wheel->pixelDelta();
        last.angle += wheel->angleDelta();
        *last.make = wheel_copy(wheel, last.pixels, last.angle);
        return true;
    }

    void hold(QObject* watched, const QEvent* event)
    {
        auto make = std::make_shared<event_maker>(copy_of(event));
        run_after_command([receiver = QPointer<QObject>(watched), make,
                              input_method_saw_it = input_method_sees_keys()] {
            if (!receiver)
                return;
            const std::unique_ptr<QEvent> again = (*make)();
            if (const auto* key = dynamic_cast<const QKeyEvent*>(again.get());
                key != nullptr && !input_method_saw_it && taken_by_input_method(*key))
                return;
            QCoreApplication::sendEvent(receiver, again.get());
        });
        last = {};
        if (const auto* wheel = dynamic_cast<const QWheelEvent*>(event))
            last = { watched, wheel->buttons(), wheel->modifiers(), wheel->phase(),
                wheel->pixelDelta(), wheel->angleDelta(), make, actions_queued_so_far() };
    }
};

} // namespace

void hold_input_until(QEventLoop& loop, const std::atomic<bool>& done)
{
    QEventLoop* const outer = holding_loop;
    holding_loop = &loop;
    loop.exec(); // returns at once if the program was already told to end
    holding_loop = outer;
    if (!done)
        throw program_ending();
}

void wait_seconds(std::int64_t seconds)
{
    constexpr std::int64_t longest_wait = INT_MAX / 1000; // QTimer counts int milliseconds
    if (seconds < 0 || seconds > longest_wait)
        throw std::runtime_error("cannot start the motor: a start-up delay of "
            + std::to_string(seconds) + " seconds cannot be waited (the longest is "
            + std::to_string(longest_wait) + " seconds)");
    QEventLoop loop;
    QTimer timer;
    std::atomic<bool> done { false };
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // the default coarse timer may be 5% off
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        done = true;
        loop.quit();
    });
    timer.start(static_cast<int>(seconds * 1000));
    hold_input_until(loop, done);
}

void install_input_holder()
{
    static QPointer<QObject> holder;
    if (holder)
        return;
    holder = new input_holder(qApp);
    qApp->installEventFilter(holder);
    // Outside a wait, Qt itself ends the event loop when the window closes.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, holder, [] {
        if (holding_loop != nullptr)
            end_program();
    });
}

void end_program()
{
    discard_pending_commands();
    if (holding_loop != nullptr)
        holding_loop->quit();
    QCoreApplication::exit(0);
}
