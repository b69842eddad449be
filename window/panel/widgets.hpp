// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The window and its widgets, program-wide like the motor state; root owns all the others.
#pragma once

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

extern QWidget* root;
extern QFrame* frame;
extern QLabel* label;
extern QLabel* labele;
extern QLabel* label_photo;
extern QLabel* message_label;
extern QPushButton* forwardButton;
extern QPushButton* stopButton;
extern QPushButton* reverseButton;
extern QLineEdit* timer_input;
extern QPushButton* send_time;
