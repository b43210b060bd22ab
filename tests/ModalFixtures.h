#pragma once

// Answering a modal dialog from a test: the step runs on the modal widget
// once it is shown, while the dialog's own event loop runs.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vermilion::test {

inline void WhenModal(std::function<void(QWidget*)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            step(modal);
        }
    });
    timer->start();
}

} // namespace vermilion::test
