// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Input reaches a window first and is then passed on to the widget under the pointer or with
// the focus; taken at the window, a press has done nothing yet (not even moved the focus).
#include "window/held_input/input_holder.hpp"

#include "window/held_input/command_queue.hpp"
#include "window/held_input/held_keys.hpp"
#include "window/held_input/held_paste.hpp"
#include "window/held_input/waits.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEnterEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

bool is_user_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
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

// The top-level widget that a window shows, if any.
QWidget* widget_of(const QObject* window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

// Where a held pointer event came, kept against the widget under it: a command carried out
// before the event may move that widget (a three-line warning moves what lies below the
// message line), and the hand aimed at the widget it saw.
struct anchor {
    QPointer<QWidget> widget;
    QPointF was_at; // the widget's place in its window when the event came

    static QPointF place_of(const QWidget& widget)
    {
        return widget.mapTo(widget.window(), QPointF());
    }

    static anchor at(const QObject* window, QPointF position)
    {
        QWidget* top = widget_of(window);
        if (top == nullptr)
            return {};
        QWidget* under = top->childAt(position.toPoint());
        under = under != nullptr ? under : top;
        return { under, place_of(*under) };
    }

    [[nodiscard]] QPointF moved_by() const
    {
        return widget ? place_of(*widget) - was_at : QPointF();
    }
};

// Carried-out pointer events are made with a device of their own: every event made with a device
// moves its record of where it was pressed, against which Qt tells a double click on arrival, so
// copies made with the real mouse lost a double click made while held input was carried out.
const QPointingDevice* held_pointer()
{
    static QPointer<QPointingDevice> device;
    if (!device)
        device = new QPointingDevice(QStringLiteral("input held during a wait"), 0,
            QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
            QInputDevice::Capability::Position | QInputDevice::Capability::Scroll
                | QInputDevice::Capability::Hover,
            1, 32, QString(), QPointingDeviceUniqueId(), qApp);
    return device;
}

// Makes, when called, a copy of the event as it was when it came, moved with the widget it came
// to. Qt's pointer events share their point with the pointing device, which every later pointer
// event moves: a copy kept until later would be carried out where the pointer is by then. So
// the values are kept, and the event is made just before it is carried out.
using event_maker = std::function<std::unique_ptr<QEvent>()>;

event_maker wheel_copy(const QObject* window, const QWheelEvent* wheel, QPoint pixels, QPoint angle)
{
    return [position = wheel->position(), global = wheel->globalPosition(), pixels, angle,
               buttons = wheel->buttons(), modifiers = wheel->modifiers(), phase = wheel->phase(),
               inverted = wheel->inverted(), time = wheel->timestamp(),
               under = anchor::at(window, wheel->position())] {
        const QPointF shift = under.moved_by();
        auto copy = std::make_unique<QWheelEvent>(position + shift, global + shift, pixels, angle,
            buttons, modifiers, phase, inverted, Qt::MouseEventNotSynthesized, held_pointer());
        copy->setTimestamp(time);
        return copy;
    };
}

event_maker copy_of(const QObject* window, const QEvent* event)
{
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(event))
        return [type = mouse->type(), position = mouse->position(), scene = mouse->scenePosition(),
                   global = mouse->globalPosition(), button = mouse->button(),
                   buttons = mouse->buttons(), modifiers = mouse->modifiers(),
                   time = mouse->timestamp(), under = anchor::at(window, mouse->position())] {
            const QPointF shift = under.moved_by();
            auto copy = std::make_unique<QMouseEvent>(type, position + shift, scene + shift,
                global + shift, button, buttons, modifiers, held_pointer());
            copy->setTimestamp(time);
            return copy;
        };
    if (const auto* wheel = dynamic_cast<const QWheelEvent*>(event))
        return wheel_copy(window, wheel, wheel->pixelDelta(), wheel->angleDelta());
    if (const auto* enter = dynamic_cast<const QEnterEvent*>(event))
        return
            [position = enter->position(), scene = enter->scenePosition(),
                global = enter->globalPosition(), under = anchor::at(window, enter->position())] {
                const QPointF shift = under.moved_by();
                return std::make_unique<QEnterEvent>(
                    position + shift, scene + shift, global + shift, held_pointer());
            };
    return [kept = std::shared_ptr<QEvent>(event->clone())] {
        return std::unique_ptr<QEvent>(kept->clone());
    };
}

// What one queued entry carries out: an event, and for a key pressed again and again (or held
// down, repeating) the presses and releases after it, which alternate.
struct held_events {
    event_maker first;
    event_maker press_after, release_after; // copies of the events after the first
    std::size_t count = 1;
    QEvent::Type first_type = QEvent::None;
    bool input_method_saw_keys = false;
    std::optional<QString> pasted; // by a paste key or a middle click, when it came
    steady_clock::time_point arrived = steady_clock::now();

    [[nodiscard]] std::unique_ptr<QEvent> make(std::size_t index) const
    {
        if (index == 0)
            return first();
        const bool press = (first_type == QEvent::KeyPress) != (index % 2 == 1);
        return press ? press_after() : release_after();
    }
};

// Qt's widgets time some gestures by the clock, not by the events' times: a line edit takes a
// press within the double-click interval after a double click near it as a triple click, and
// selects all. Carried out at once, presses that came seconds apart would make one; so each
// press is carried out no sooner after the one before it than it came after it, up to that
// interval. Kept apart from the one before, a press is kept apart from all before it, as the
// gaps add up.
void keep_apart_as_they_came(QEvent::Type type, steady_clock::time_point arrived)
{
    struct press {
        steady_clock::time_point arrived, carried_out;
    };
    static std::optional<press> last;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return;
    if (last) {
        const milliseconds interval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        // To the millisecond, as the toolkit times gestures.
        const auto wait = duration_cast<milliseconds>(
            std::min<steady_clock::duration>(interval, arrived - last->arrived)
            - (steady_clock::now() - last->carried_out));
        if (wait.count() > 0)
            wait_milliseconds(static_cast<int>(wait.count()));
    }
    last = press { arrived, steady_clock::now() };
}

void carry_out(const QPointer<QObject>& receiver, const held_events& events)
{
    for (std::size_t index = 0; index < events.count && receiver; ++index) {
        try {
            if (index == 0) // presses are never joined
                keep_apart_as_they_came(events.first_type, events.arrived);
        } catch (const program_ending&) {
            return; // closed meanwhile: nothing held is carried out any more
        }
        // Made after that wait, in which a command's change of layout may move its widget.
        const std::unique_ptr<QEvent> again = events.make(index);
        if (const auto* key = dynamic_cast<const QKeyEvent*>(again.get()); key != nullptr
            && !events.input_method_saw_keys
            && taken_by_input_method(*key, static_cast<QWindow*>(receiver.data())->focusObject()))
            continue;
        if (events.pasted && (again->type() == QEvent::KeyPress || index == 0))
            send_paste(receiver, *again, *events.pasted);
        else
            QCoreApplication::sendEvent(receiver, again.get());
    }
}

// The widget that a drop at a point of a window goes to: the one under it that takes drops, as
// Qt finds it.
QWidget* drop_target(const QObject* window, QPointF position)
{
    QWidget* top = widget_of(window);
    if (top == nullptr)
        return nullptr;
    QWidget* widget = top->childAt(position.toPoint());
    if (widget == nullptr)
        widget = top;
    while (widget != nullptr && !widget->isWindow() && !widget->acceptDrops())
        widget = widget->parentWidget();
    return widget != nullptr && widget->acceptDrops() ? widget : nullptr;
}

// A drop is taken as the window would take it (the program it came from finishes its drag),
// and carried out in its turn: the dragged data copied, as it is gone once the drag is over,
// and the drag entering again where it was dropped, as a drop needs. It goes directly to the
// widget it came to, wherever that is by then: through the window it would end the window's
// own record of a drag that another program began during the wait and drops after it.
void hold_drop(QObject* watched, QDropEvent* drop)
{
    QWidget* const target = drop_target(watched, drop->position());
    auto dropped = std::make_shared<QMimeData>();
    for (const QString& format : drop->mimeData()->formats())
        dropped->setData(format, drop->mimeData()->data(format));
    drop->acceptProposedAction();
    if (target == nullptr)
        return;
    run_after_command([target = QPointer<QWidget>(target), dropped,
                          at = target->mapFrom(target->window(), drop->position()),
                          actions = drop->possibleActions(), buttons = drop->buttons(),
                          modifiers = drop->modifiers()] {
        if (!target)
            return;
        QDragEnterEvent enter(at.toPoint(), actions, dropped.get(), buttons, modifiers);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return;
        QDropEvent again(at, actions, dropped.get(), buttons, modifiers);
        QCoreApplication::sendEvent(target, &again);
    });
}

// The input method composes keys as they come, for what has the focus then; held, the text it
// made goes to what has the focus when it is carried out, as the keys that made it would, and
// only if that takes text: on a button those keys do nothing.
void hold_composed_text(const QEvent* composed)
{
    run_after_command([kept = std::shared_ptr<QEvent>(composed->clone())] {
        if (focus_takes_text())
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), kept.get());
    });
}

bool same_key(const QKeyEvent& a, const QKeyEvent& b)
{
    return a.key() == b.key() && a.nativeScanCode() == b.nativeScanCode()
        && a.modifiers() == b.modifiers() && a.text() == b.text();
}

} // namespace

// The entry queued last, which like events that follow with nothing queued in between join.
struct input_holder::last_entry {
    QPointer<QObject> receiver;
    std::size_t queued_as = 0;
    std::shared_ptr<held_events> events;
    std::unique_ptr<QEvent> seen; // the last event that joined it
    QPoint pixels, angle; // wheel turns added up
};

input_holder::input_holder(QObject* parent, std::function<bool()> holding)
    : QObject(parent)
    , holding_(std::move(holding))
    , last_(std::make_unique<last_entry>())
{
}

input_holder::~input_holder() = default;

bool input_holder::eventFilter(QObject* watched, QEvent* event)
{
    if (!holding_())
        return false;
    // While held input is carried out, a key that comes may meet another focus than the one of
    // the moment (a held click still to come moves it): so the input method takes none on
    // arrival, as for a focus that takes no text, and is given them when they are carried out.
    // The toolkit asks it together with the focus's hints, which matter only for a focus that
    // takes text.
    if (event->type() == QEvent::InputMethodQuery) {
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (!query->queries().testFlag(Qt::ImEnabled) || !carrying_out_held_input())
            return false;
        query->setValue(Qt::ImEnabled, false);
        return true;
    }
    // What the input method makes of keys that come while the entry has the focus (a composed
    // letter, a word) is sent to the focus, not through the window.
    if (event->type() == QEvent::InputMethod) {
        hold_composed_text(event);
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
    if (!joined_last_entry(watched, event))
        hold(watched, event);
    return true;
}

void input_holder::hold(QObject* watched, const QEvent* event)
{
    auto events = std::make_shared<held_events>();
    events->first = copy_of(watched, event);
    events->first_type = event->type();
    events->input_method_saw_keys = input_method_sees_keys();
    events->pasted = pasted_now(*event);
    run_after_command(
        [receiver = QPointer<QObject>(watched), events] { carry_out(receiver, *events); });
    *last_ = { watched, actions_queued_so_far(), events, std::unique_ptr<QEvent>(event->clone()),
        {}, {} };
    if (const auto* wheel = dynamic_cast<const QWheelEvent*>(event)) {
        last_->pixels = wheel->pixelDelta();
        last_->angle = wheel->angleDelta();
    }
}

// Pointer moves in a row keep the last, where the pointer ended; wheel turns in a row are added
// up; a key's presses and releases in a row are counted.
bool input_holder::joined_last_entry(QObject* watched, const QEvent* event)
{
    last_entry& last = *last_;
    if (last.events == nullptr || last.receiver != watched
        || last.queued_as != actions_queued_so_far()
        || (last.seen->type() != event->type()
            && !(event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)))
        return false;
    if (const auto* move = dynamic_cast<const QMouseEvent*>(event)) {
        const auto* seen = static_cast<const QMouseEvent*>(last.seen.get());
        if (move->type() != QEvent::MouseMove || move->buttons() != seen->buttons()
            || move->modifiers() != seen->modifiers())
            return false;
        last.events->first = copy_of(watched, move);
        return true;
    }
    if (const auto* wheel = dynamic_cast<const QWheelEvent*>(event)) {
        constexpr int most_added = 1 << 24; // far from int's limits
        const auto* seen = static_cast<const QWheelEvent*>(last.seen.get());
        if (wheel->buttons() != seen->buttons() || wheel->modifiers() != seen->modifiers()
            || wheel->phase() != seen->phase()
            || last.angle.manhattanLength() + last.pixels.manhattanLength() > most_added)
            return false;
        last.pixels += wheel->pixelDelta();
        last.angle += wheel->angleDelta();
        last.events->first = wheel_copy(watched, wheel, last.pixels, last.angle);
        return true;
    }
    const auto* key = dynamic_cast<const QKeyEvent*>(event);
    const auto* seen = dynamic_cast<const QKeyEvent*>(last.seen.get());
    held_events& run = *last.events;
    // The events after the first alternate between press and release and are all repeats or
    // none: a held key's final release, not a repeat, starts an entry of its own.
    if (key == nullptr || seen == nullptr || key->type() == seen->type() || !same_key(*key, *seen)
        || (run.count > 1 && key->isAutoRepeat() != seen->isAutoRepeat())
        || input_method_sees_keys() != run.input_method_saw_keys)
        return false;
    event_maker& copy = key->type() == QEvent::KeyPress ? run.press_after : run.release_after;
    if (!copy)
        copy = copy_of(watched, key);
    ++run.count;
    last.seen.reset(key->clone());
    return true;
}
