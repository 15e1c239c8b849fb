/*
 * Blocks the caller in a nested event loop until a precise single-shot timer quits it, skipping
 * user input events meanwhile.
 */
#include "app/wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace morvelia {

void WaitWithoutInput(int milliseconds) {
    // Zero or negative waits only flush pending non-input events once and return at once.
    if (milliseconds <= 0) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(milliseconds);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace morvelia
