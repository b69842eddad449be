// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A paste made during a wait pastes what the clipboard or the selection held when the hand
// pasted: carried out as it came, the entry would read what they hold by the wait's end.
#pragma once

#include <QString>

#include <optional>

class QEvent;
class QObject;

/// What the event would paste now, read from the clipboard (Ctrl+V and the other paste keys) or
/// the selection (a middle click, Ctrl+Shift+Insert) as they hold it now; none for an event
/// that pastes nothing.
std::optional<QString> pasted_now(const QEvent& event);

/// Sends a held event that pasted to its window; a line edit it reaches takes what was pasted
/// when the event came, in place of what the clipboard or selection holds by now.
void send_paste(QObject* window, QEvent& event, const QString& pasted);
