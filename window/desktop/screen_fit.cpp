// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The whole window on a screen too small for it at the desktop's scale: a projector of
// 1024x768 at 150%, a 1920x1080 laptop at 200%.
#include "window/desktop/desktop.hpp"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QtGlobal>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>

void fit_scale_to_screen(QSize window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The window manager's title bar above the window; where the screen gives no work area
    // (Wayland), a panel too.
    const QRect area = screen->availableGeometry();
    const int title_bar = 40;
    const int panel = area == screen->geometry() ? 40 : 0;
    const qreal fits = std::min(qreal(area.width()) / window.width(),
        qreal(area.height()) / (window.height() + title_bar + panel));
    if (fits >= 1)
        return;
    // Never below one pixel of the screen for each of the window's.
    const qreal lowest = 1 / screen->devicePixelRatio();
    if (lowest >= 1)
        return;
    bool given = false;
    const qreal asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    QHighDpiScaling::setGlobalFactor((given && asked > 0 ? asked : 1) * std::max(lowest, fits));
}
