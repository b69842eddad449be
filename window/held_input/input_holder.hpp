// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Input for the window held while a command waits, and carried out after it in arrival order.
#pragma once

#include <QObject>

#include <functional>

class QEvent;

/// An application event filter that, while holding() says so, takes the window's mouse, key,
/// wheel and drop input and the input method's text for the focus, and queues each with
/// run_after_command, to be carried out as if it came then. Like events in a row (pointer
/// moves, wheel turns, one key pressed again and again or held down) share one queued entry,
/// so that a long wait costs little memory whatever a hand does, and nothing is dropped.
class input_holder : public QObject {
public:
    input_holder(QObject* parent, std::function<bool()> holding);
    ~input_holder() override;
    input_holder(const input_holder&) = delete;
    input_holder& operator=(const input_holder&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct last_entry;
    void hold(QObject* watched, const QEvent* event);
    bool joined_last_entry(QObject* watched, const QEvent* event);

    std::function<bool()> holding_;
    std::unique_ptr<last_entry> last_;
};
