// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "window/held_keys.hpp"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>

#include <xkbcommon/xkbcommon-compose.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct context_free {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct table_free {
    void operator()(xkb_compose_table* table) const { xkb_compose_table_unref(table); }
};
struct state_free {
    void operator()(xkb_compose_state* state) const { xkb_compose_state_unref(state); }
};

using compose_state_ptr = std::unique_ptr<xkb_compose_state, state_free>;

// The compose sequences of the user's locale, found as the toolkit finds them; null if there
// are none.
compose_state_ptr new_compose_state()
{
    const char* locale = nullptr;
    for (const char* name : { "LC_ALL", "LC_CTYPE", "LANG" })
        if (const char* value = std::getenv(name); locale == nullptr && value && *value)
            locale = value;
    const std::unique_ptr<xkb_context, context_free> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return nullptr;
    const std::unique_ptr<xkb_compose_table, table_free> table(xkb_compose_table_new_from_locale(
        context.get(), locale ? locale : "C", XKB_COMPOSE_COMPILE_NO_FLAGS));
    return compose_state_ptr(
        table ? xkb_compose_state_new(table.get(), XKB_COMPOSE_STATE_NO_FLAGS) : nullptr);
}

// Made when the first held key is carried out: a program that never waits never reads them.
std::optional<compose_state_ptr> held_compose;

// On X11, Qt's compose input method unless another is asked for; Wayland takes keys through
// the compositor's text input.
bool toolkit_composes()
{
    const QString method = qEnvironmentVariable("QT_IM_MODULE");
    return QGuiApplication::platformName() == QStringLiteral("xcb")
        && (method.isEmpty() || method == QStringLiteral("compose"));
}

bool focus_takes_text(QObject* focus)
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

} // namespace

bool composed_when_carried_out(const QKeyEvent& press)
{
    QObject* const focus = QGuiApplication::focusObject();
    if (press.type() != QEvent::KeyPress || focus == nullptr || !toolkit_composes()
        || !focus_takes_text(focus))
        return false;
    if (!held_compose)
        held_compose = new_compose_state();
    xkb_compose_state* const state = held_compose->get();
    if (state == nullptr)
        return false;
    xkb_compose_state_feed(state, press.nativeVirtualKey());
    switch (xkb_compose_state_get_status(state)) {
    case XKB_COMPOSE_COMPOSING:
        return true;
    case XKB_COMPOSE_COMPOSED: {
        std::vector<char> text(
            static_cast<std::size_t>(xkb_compose_state_get_utf8(state, nullptr, 0)) + 1);
        xkb_compose_state_get_utf8(state, text.data(), text.size());
        xkb_compose_state_reset(state);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(text.data()));
        QCoreApplication::sendEvent(focus, &commit);
        return true;
    }
    case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(state);
        return false;
    default:
        return false;
    }
}

void forget_unfinished_compose()
{
    if (held_compose && *held_compose)
        xkb_compose_state_reset(held_compose->get());
}
