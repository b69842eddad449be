// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A small window for the end-to-end tests that xdotool cannot stand in for: a press on it
// starts a drag of its text (the first argument) to another program, as a text editor does,
// and says on standard output when the drag begins, when a window accepts or refuses it, and
// when it has ended.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

#include <cstdio>

namespace {

class drag_source : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* dragged = new QMimeData;
        dragged->setText(text());
        drag->setMimeData(dragged);
        // What the test waits for: the drag begun, and a window that takes the drop reached.
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
            std::printf(action == Qt::IgnoreAction ? "refused\n" : "accepted\n");
            std::fflush(stdout);
        });
        std::printf("dragging\n");
        std::fflush(stdout);
        drag->exec(Qt::CopyAction);
        std::printf("ended\n");
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    drag_source source(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("77"));
    source.setWindowTitle(QStringLiteral("drag source"));
    source.setStyleSheet(QStringLiteral("background: #FFFF00; color: black;"));
    source.setAlignment(Qt::AlignCenter);
    source.setGeometry(760, 40, 120, 60);
    source.show();
    return QApplication::exec();
}
