// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "window/held_input/held_paste.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Takes the event that would make a line edit paste, and pastes the text kept in its place, as
// the line edit itself pastes: into the place of the selection, or at the cursor.
class paste_of_kept_text : public QObject {
public:
    paste_of_kept_text(QEvent::Type type, QString text)
        : type_(type)
        , text_(std::move(text))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit == nullptr || event->type() != type_ || edit->isReadOnly())
            return false;
        if (type_ == QEvent::MouseButtonRelease)
            edit->deselect();
        if (!text_.isEmpty() || edit->hasSelectedText())
            edit->insert(text_);
        return true;
    }

private:
    QEvent::Type type_;
    QString text_;
};

} // namespace

std::optional<QString> pasted_now(const QEvent& event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event.type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (!key.matches(QKeySequence::Paste))
            return std::nullopt;
        const bool selection = key.key() == Qt::Key_Insert
            && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && clipboard->supportsSelection();
        return clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
    }
    if (event.type() == QEvent::MouseButtonRelease
        && static_cast<const QMouseEvent&>(event).button() == Qt::MiddleButton
        && clipboard->supportsSelection())
        return clipboard->text(QClipboard::Selection);
    return std::nullopt;
}

void send_paste(QObject* window, QEvent& event, const QString& pasted)
{
    paste_of_kept_text paste(event.type(), pasted);
    QCoreApplication::instance()->installEventFilter(&paste);
    QCoreApplication::sendEvent(window, &event);
    QCoreApplication::instance()->removeEventFilter(&paste);
}
