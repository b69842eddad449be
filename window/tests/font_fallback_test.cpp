// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// On a system without Arial and Georgia, the stand-ins are of the same kind and every text of
// the window fits whole. Run once for each font set, through FONTCONFIG_FILE.
#include "window/panel/start_up.hpp"
#include "window/panel/widgets.hpp"
#include "window/tests/program_fixture.hpp"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

class font_fallback_test : public QObject {
    Q_OBJECT

    QTemporaryDir program_folder;

private slots:
    void init() { start_program(program_folder); }
    void cleanup() { tear_down(); }

    void texts_fit_in_a_face_of_their_kind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("title") << "label";
        QTest::newRow("subtitle") << "labele";
        QTest::newRow("hint") << "message_label";
        QTest::newRow("Set timer") << "send_time";
        QTest::newRow("Move forward") << "forwardButton";
        QTest::newRow("Stop") << "stopButton";
        QTest::newRow("Reverse") << "reverseButton";
    }

    void texts_fit_in_a_face_of_their_kind()
    {
        QFETCH(QString, name);
        const QHash<QString, QWidget*> widgets { { "label", label }, { "labele", labele },
            { "message_label", message_label }, { "send_time", send_time },
            { "forwardButton", forwardButton }, { "stopButton", stopButton },
            { "reverseButton", reverseButton } };
        QWidget* widget = widgets.value(name);
        const auto* text_label = qobject_cast<QLabel*>(widget);
        const QString text
            = text_label ? text_label->text() : qobject_cast<QPushButton*>(widget)->text();
        const QFontInfo face(widget->font());
        qInfo("%s: %s %d px", qPrintable(name), qPrintable(face.family()), face.pixelSize());
        QVERIFY2(!face.fixedPitch(), qPrintable(face.family() + " is a monospace face"));
        QVERIFY2(root->rect().contains(widget->geometry()),
            qPrintable(QString("%1 reaches outside the window").arg(name)));
        const int needed = widget->fontMetrics().horizontalAdvance(text);
        // A button's label also has its padding and border around it.
        const int room = text_label ? widget->contentsRect().width() : widget->width() - 2 * 16;
        QVERIFY2(needed <= room,
            qPrintable(QString("%1 needs %2 px and has %3").arg(name).arg(needed).arg(room)));
    }
};

QTEST_MAIN(font_fallback_test)
#include "font_fallback_test.moc"
