// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "window/accessibility/accessible_roles.hpp"

#include "window/panel/widgets.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// Its name is the answer it shows.
class message_line : public QAccessibleWidget {
public:
    explicit message_line(QLabel* line)
        : QAccessibleWidget(line, QAccessible::Notification)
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
class window_in_reading_order : public QAccessibleWidget {
public:
    explicit window_in_reading_order(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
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
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (widget == message_label)
        return new message_line(message_label);
    return nullptr;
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
    // when given its text): such descriptions are dropped, to be made again with the roles.
    for (QWidget* widget : std::initializer_list<QWidget*> { root, frame, message_label })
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
