// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "window/held_input/held_keys.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

namespace {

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
    const bool taken = method->filterEvent(&key);
    if (lent)
        toolkit->_q_updateFocusObject(QGuiApplication::focusObject());
    return taken;
}
