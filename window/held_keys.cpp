// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "window/held_keys.hpp"

#include <QKeyEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

namespace {

// The input method Qt's platform gives keys to; null if there is none.
QPlatformInputContext* input_method()
{
    QPlatformIntegration* const platform = QGuiApplicationPrivate::platformIntegration();
    return platform != nullptr ? platform->inputContext() : nullptr;
}

} // namespace

bool input_method_sees_keys()
{
    const QPlatformInputContext* const method = input_method();
    return method != nullptr && method->isValid() && method->inputMethodAccepted();
}

bool taken_by_input_method(const QKeyEvent& key)
{
    QPlatformInputContext* const method = input_method();
    return method != nullptr && method->isValid() && method->filterEvent(&key);
}
