// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "window/held_input/held_keys.hpp"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QList>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using questions = QList<QDBusPendingCallWatcher*>;

// IBus and fcitx5 answer a key over D-Bus, later: their modules keep each question in a watcher
// until the answer has been dealt with, a child of the input method (Qt's IBus module) or of an
// object of its own below it (fcitx5's, one for each window).
questions questions_asked(const QPlatformInputContext& method)
{
    return method.findChildren<QDBusPendingCallWatcher*>();
}

// Given keys faster than it answers, IBus's Anthy engine lost a word (it committed an empty
// one). So a held key waits for the answer to the one before, and for what the input method
// made of it to reach the focus (text through D-Bus signals, which wait as queued calls; a key
// it did not take, handed back as the answer is dealt with). An input method that does not
// answer within a second is not waited for again until it has answered: it must not stop the
// program.
void await_answer(const QPlatformInputContext& method, const questions& asked_before)
{
    static bool silent = false;
    if (silent) {
        silent = false;
        for (const QDBusPendingCallWatcher* question : asked_before)
            silent = silent || !question->isFinished();
    }
    auto unanswered = std::make_shared<int>(0);
    for (QDBusPendingCallWatcher* question : questions_asked(method)) {
        if (asked_before.contains(question))
            continue;
        ++*unanswered;
        // Connected after the module's own slot, so called once the answer has been dealt with.
        const auto answered = [unanswered] { --*unanswered; };
        QObject::connect(question, &QDBusPendingCallWatcher::finished, question, answered,
            Qt::SingleShotConnection);
    }
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (*unanswered == 0 || silent)
            return;
        if (std::chrono::steady_clock::now() > deadline) {
            silent = true;
            return;
        }
        std::this_thread::sleep_for(1ms);
    }
}

// The input method Qt's platform gives keys to; null if there is none.
QPlatformInputContext* input_method()
{
    QPlatformIntegration* const platform = QGuiApplicationPrivate::platformIntegration();
    QPlatformInputContext* const method = platform != nullptr ? platform->inputContext() : nullptr;
    return method != nullptr && method->isValid() ? method : nullptr;
}

} // namespace

// Asked as the toolkit asks when the focus changes, so that the program's own event filter
// answers too.
bool focus_takes_text()
{
    QObject* const focus = QGuiApplication::focusObject();
    if (focus == nullptr)
        return false;
    QInputMethodQueryEvent takes_text(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &takes_text);
    return takes_text.value(Qt::ImEnabled).toBool();
}

bool input_method_sees_keys() { return input_method() != nullptr && focus_takes_text(); }

bool taken_by_input_method(const QKeyEvent& key, QObject* focus_in_its_window)
{
    QPlatformInputContext* const method = input_method();
    if (method == nullptr)
        return false;
    // The window may have lost the focus since the key came; the input method then follows no
    // focus, and would pass on a dead key unseen. Qt's own compose tables answer at once, so
    // they are pointed at the focus of the key's window while they take it. IBus answers
    // later, to the focus of that moment: pointed so, it would lose the keys.
    QGuiApplicationPrivate* const toolkit = QGuiApplicationPrivate::instance();
    const bool lent = QGuiApplication::focusObject() == nullptr && focus_in_its_window != nullptr
        && method->inherits("QComposeInputContext");
    if (lent)
        toolkit->_q_updateFocusObject(focus_in_its_window);
    const questions asked_before = questions_asked(*method);
    const bool taken = method->filterEvent(&key);
    if (lent)
        toolkit->_q_updateFocusObject(QGuiApplication::focusObject());
    if (taken) {
        // A key it did not take fcitx5 hands back through the window system's queue, where it
        // would come after the held input still to be carried out, at another focus (Qt's
        // IBus module hands it back at once): while the answer is dealt with, the window
        // system's events are delivered at once. No other input is taken meanwhile.
        QWindowSystemInterface::setSynchronousWindowSystemEvents(true);
        await_answer(*method, asked_before);
        QWindowSystemInterface::setSynchronousWindowSystemEvents(false);
    }
    return taken;
}
