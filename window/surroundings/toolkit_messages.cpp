// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The toolkit's own warnings and notes, kept off the error output.
#include "window/surroundings/surroundings.hpp"

#include <QString>
#include <QtGlobal>

#include <cstdlib>

void keep_toolkit_notes_off_error_output()
{
    if (std::getenv("QT_LOGGING_RULES") != nullptr)
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) // Qt aborts after this: say why first
            report_failure(text.toStdString());
    });
}
