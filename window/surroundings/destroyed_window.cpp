// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The window destroyed by another program, behind the toolkit's back.
#include "window/surroundings/surroundings.hpp"

#include "window/held_input/held_input.hpp"
#include "window/panel/widgets.hpp"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// Qt keeps running with no window when an X client destroys it; nothing could ever end the
// program then.
class destroyed_window_watch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || root == nullptr)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->window == root->internalWinId() && root->internalWinId() != 0)
            end_program();
        return false;
    }
};

} // namespace

void end_when_window_destroyed()
{
    static destroyed_window_watch watch;
    QCoreApplication::instance()->installNativeEventFilter(&watch);
}
