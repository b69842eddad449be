// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The window of fixed size kept out of full screen, which some window managers grant to any
// window a script asks it for (wmctrl -b add,fullscreen), stretching it.
#include "window/desktop/desktop.hpp"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

class full_screen_refusal : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->windowState().testFlag(Qt::WindowFullScreen))
                window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
        }
        return false;
    }
};

} // namespace

void keep_out_of_full_screen(QWidget* window)
{
    window->installEventFilter(new full_screen_refusal(window));
}
