// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// While a command waits the event loop runs, so that the window paints and can be closed, but a
// press must not act before the command is done. Mouse and key input for the window is queued
// with the commands that other routes (a screen reader's "press") start, and carried out
// afterwards in arrival order.
#include "window/waits.hpp"

#include "window/command_queue.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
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
std::function<std::unique_ptr<QEvent>()> copy_of(const QEvent* event)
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
        return [position = wheel->position(), global = wheel->globalPosition(),
                   pixels = wheel->pixelDelta(), angle = wheel->angleDelta(),
                   buttons = wheel->buttons(), modifiers = wheel->modifiers(),
                   phase = wheel->phase(), inverted = wheel->inverted(),
                   device = wheel->pointingDevice(), time = wheel->timestamp()] {
            auto copy = std::make_unique<QWheelEvent>(position, global, pixels, angle, buttons,
                modifiers, phase, inverted, Qt::MouseEventNotSynthesized, device);
            copy->setTimestamp(time);
            return copy;
        };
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
        if (holding_loop == nullptr || !watched->isWindowType() || !is_user_input(event->type()))
            return false;
        run_after_command([receiver = QPointer<QObject>(watched), make = copy_of(event)] {
            if (receiver)
                QCoreApplication::sendEvent(receiver, make().get());
        });
        return true;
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
