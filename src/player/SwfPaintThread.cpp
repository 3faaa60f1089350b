#include "player/SwfPaintThread.h"

#include <QPaintDevice>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <exception>

namespace vantor {

void SwfPaintThread::run(const QPainter &p, const std::function<void()> &draw)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const QPaintDevice *device = p.device();
    if (!pool || !device || device->devType() != QInternal::Image || pool->contains(QThread::currentThread())) {
        draw();
        return;
    }
    QSemaphore done;
    std::exception_ptr failure;
    // A thread of its own, beyond the pool's count if need be: the thread
    // of the frame before may not yet count as free, and a picture never
    // waits behind the pool's other work.
    pool->reserveThread();
    pool->startOnReservedThread([&] {
        try {
            draw();
        } catch (...) {
            failure = std::current_exception();
        }
        done.release();
    });
    done.acquire();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace vantor
