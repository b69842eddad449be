// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// What screen readers are told some widgets are, where Qt's own guess misleads them, and the
// announcement of each new answer on the message line.
#pragma once

/// The window as a window (Qt calls a plain top-level widget a filler) whose children come in
/// the screen's reading order, the picture's frame as a panel (Qt calls it a frame, the role of
/// a top-level window), and the message line as a notification, which Orca speaks each time it
/// is shown. Called once the window is made, before it is shown; the widgets are found
/// through widgets.hpp.
void install_accessible_roles();

/// Tells screen readers that the message line shows an answer, also one that repeats the last.
void announce_message();
