// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "window/accessibility/screen_geometry.hpp"

#include <QAccessible>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

namespace {

const QWindow* window_of(const QWidget* widget)
{
    const QWidget* top = widget->window();
    return top != nullptr ? top->windowHandle() : nullptr;
}

// Qt's own description, kept whole, with only its geometry told in the screen's pixels: the
// widget's, and for a text (the entry) each character's, which a magnifier's caret tracking
// follows.
class on_screen_description : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    on_screen_description(QAccessibleInterface* qt_own, QWidget* widget)
        : qt_own_(qt_own)
        , qt_text_(qt_own->textInterface())
        , qt_own_id_(QAccessible::uniqueId(qt_own))
        , widget_(widget)
    {
    }
    ~on_screen_description() override { QAccessible::deleteAccessibleInterface(qt_own_id_); }
    on_screen_description(const on_screen_description&) = delete;
    on_screen_description& operator=(const on_screen_description&) = delete;

    bool isValid() const override { return qt_own_->isValid(); }
    // The widget itself, not asked of Qt's own description: when the toolkit's cache of
    // descriptions is emptied at exit, it may delete Qt's own first and then ask this one.
    QObject* object() const override { return widget_; }
    QWindow* window() const override { return qt_own_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        return qt_own_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return qt_own_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return qt_own_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return qt_own_->parent(); }
    QAccessibleInterface* child(int index) const override { return qt_own_->child(index); }
    int childCount() const override { return qt_own_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return qt_own_->indexOfChild(child);
    }
    QString text(QAccessible::Text kind) const override { return qt_own_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override
    {
        qt_own_->setText(kind, text);
    }
    QRect rect() const override { return on_screen_rect(qt_own_->rect(), widget_); }
    QAccessible::Role role() const override { return qt_own_->role(); }
    QAccessible::State state() const override { return qt_own_->state(); }
    QColor foregroundColor() const override { return qt_own_->foregroundColor(); }
    QColor backgroundColor() const override { return qt_own_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        if (kind == QAccessible::TextInterface && qt_text_ != nullptr)
            return static_cast<QAccessibleTextInterface*>(this);
        return qt_own_->interface_cast(kind);
    }
    void virtual_hook(int id, void* data) override { qt_own_->virtual_hook(id, data); }

    // The text, Qt's own but for the places of its characters.
    QRect characterRect(int offset) const override
    {
        return on_screen_rect(qt_text_->characterRect(offset), widget_);
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QWindow* window = window_of(widget_);
        return qt_text_->offsetAtPoint(
            window != nullptr ? QHighDpi::fromNativeGlobalPosition(point, window) : point);
    }
    void selection(int index, int* start, int* end) const override
    {
        qt_text_->selection(index, start, end);
    }
    int selectionCount() const override { return qt_text_->selectionCount(); }
    void addSelection(int start, int end) override { qt_text_->addSelection(start, end); }
    void removeSelection(int index) override { qt_text_->removeSelection(index); }
    void setSelection(int index, int start, int end) override
    {
        qt_text_->setSelection(index, start, end);
    }
    int cursorPosition() const override { return qt_text_->cursorPosition(); }
    void setCursorPosition(int position) override { qt_text_->setCursorPosition(position); }
    QString text(int start, int end) const override { return qt_text_->text(start, end); }
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return qt_text_->textBeforeOffset(offset, boundary, start, end);
    }
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return qt_text_->textAfterOffset(offset, boundary, start, end);
    }
    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return qt_text_->textAtOffset(offset, boundary, start, end);
    }
    int characterCount() const override { return qt_text_->characterCount(); }
    void scrollToSubstring(int start, int end) override { qt_text_->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override
    {
        return qt_text_->attributes(offset, start, end);
    }

private:
    QAccessibleInterface* qt_own_;
    // Qt's own text interface, or none; kept as Qt's own is, for the description's life. The text
    // methods are reached only through interface_cast, which gives this interface as a text
    // interface only where Qt's own has one.
    QAccessibleTextInterface* qt_text_;
    QAccessible::Id qt_own_id_;
    QWidget* widget_;
};

} // namespace

QRect on_screen_rect(const QRect& logical, const QWidget* widget)
{
    const QWindow* window = window_of(widget);
    if (window == nullptr || logical.isNull())
        return logical;
    return { QHighDpi::toNativeGlobalPosition(logical.topLeft(), window),
        QHighDpi::toNativePixels(logical.size(), window) };
}

QAccessibleInterface* told_on_screen(QWidget* widget)
{
    QAccessibleInterface* qt_own = QAccessible::queryAccessibleInterface(widget);
    return qt_own != nullptr ? new on_screen_description(qt_own, widget) : nullptr;
}
