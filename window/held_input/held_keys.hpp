// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Keys held during a wait, passed through the input method as keys that come then would be.
#pragma once

class QKeyEvent;
class QObject;

/// Whether what has the focus takes text (an input method's composed letters, for one).
bool focus_takes_text();

/// Whether the input method sees a key that comes now. The toolkit gives each key to the input
/// method (compose, IBus, Fcitx ...) on arrival, before the window sees it, and the input method
/// takes keys only while the focus takes text.
bool input_method_sees_keys();

/// Gives a key held during a wait to the input method, as the toolkit does with a key that
/// comes when it is carried out. Returns true when the input method takes it (a dead key, a
/// key of a compose sequence or of a word being composed); its text then reaches the focus
/// through the input method. Call only for a key the input method did not see on arrival.
/// `focus_in_its_window` is what has the focus in the window the key came to.
bool taken_by_input_method(const QKeyEvent& key, QObject* focus_in_its_window);
