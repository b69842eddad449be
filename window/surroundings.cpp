// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The standard descriptors, SIGPIPE, and a window destroyed behind Qt's back.
#include "window/surroundings.hpp"

#include "window/failure_report.hpp"
#include "window/pictures.hpp"
#include "window/waits.hpp"
#include "window/widgets.hpp"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

void make_standard_streams_safe()
{
    for (const int descriptor : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO })
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null",
                descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY); // takes the lowest free number
    std::signal(SIGPIPE, SIG_IGN);
}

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

void keep_toolkit_notes_off_error_output()
{
    if (std::getenv("QT_LOGGING_RULES") != nullptr)
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) // Qt aborts after this: say why first
            report_failure(text.toStdString());
    });
}

bool on_wayland() { return QGuiApplication::platformName() == QStringLiteral("wayland"); }

void end_before_toolkit_teardown(int status)
{
    if (!on_wayland() && !picture_reads_under_way())
        return;
    std::fflush(nullptr); // what the program wrote reaches its files and pipes
    std::_Exit(status);
}
