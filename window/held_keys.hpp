// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Dead keys and compose sequences among the keys held during a wait.
#pragma once

class QKeyEvent;

/// Composes a key press held during a wait as the toolkit would have composed it, had it come
/// when it is carried out: the toolkit composes at arrival, for whatever had the focus then (a
/// button, during a wait), so held dead keys would reach the entry uncomposed. Returns true when
/// the press belongs to a compose sequence: it is then taken, and a finished sequence's text is
/// sent to the focus. Only for the toolkit's own compose input method on X11; other input
/// methods take keys their own way.
bool composed_when_carried_out(const QKeyEvent& press);

/// Forgets a compose sequence that the keys of an earlier wait left unfinished: keys typed since
/// went through the toolkit, which never saw its start.
void forget_unfinished_compose();
