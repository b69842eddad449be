// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "window/accessibility/accessible_roles.hpp"

#include "window/accessibility/screen_geometry.hpp"
#include "window/panel/widgets.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace {

// Its name is the answer it shows.
class message_line : public on_screen<QAccessibleWidget> {
public:
    explicit message_line(QLabel* line)
        : on_screen<QAccessibleWidget>(line, QAccessible::Notification)
    {
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? static_cast<QLabel*>(widget())->text()
                                         : QAccessibleWidget::text(kind);
    }
};

// The widgets are made in another order (frame first, the entry after the buttons); a screen
// reader walks them as the eye reads the window: title, subtitle, picture, message line, entry,
// then the row of buttons from the left.
class window_in_reading_order : public on_screen<QAccessibleWidget> {
public:
    explicit window_in_reading_order(QWidget* window)
        : on_screen<QAccessibleWidget>(window, QAccessible::Window)
    {
    }
    int childCount() const override { return int(reading_order().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto order = reading_order();
        return index >= 0 && index < int(order.size())
            ? QAccessible::queryAccessibleInterface(order[std::size_t(index)])
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto order = reading_order();
        const auto found = std::find(order.begin(), order.end(), child->object());
        return found == order.end() ? -1 : int(found - order.begin());
    }

private:
    static std::array<QObject*, 9> reading_order()
    {
        return { label, labele, frame, message_label, timer_input, send_time, forwardButton,
            stopButton, reverseButton };
    }
};

QAccessibleInterface* role_of(const QString& /*class_name*/, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (widget == root)
        return new window_in_reading_order(widget);
    if (widget == frame)
        return new on_screen<QAccessibleWidget>(widget, QAccessible::Grouping);
    if (widget == message_label)
        return new message_line(message_label);
    // Every other widget as Qt describes it, told where it is on the screen.
    QAccessible::removeFactory(role_of);
    QAccessibleInterface* described = told_on_screen(widget);
    QAccessible::installFactory(role_of);
    return described;
}

} // namespace

void install_accessible_roles()
{
    static const bool installed = [] {
        QAccessible::installFactory(role_of);
        return true;
    }();
    (void)installed;
    // A widget may have been described already while it was made (a label describes itself
    // when given its text): such descriptions are dropped, to be made again with the roles and
    // their places on the screen.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets)
        QAccessible::deleteAccessibleInterface(
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
}

void announce_message()
{
    // Orca speaks a notification when it is shown; a change of a label's name it ignores
    // unless the label has the focus.
    QAccessibleEvent shown(message_label, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
