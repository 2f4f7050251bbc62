// Carries a call over to the thread of a window object and returns once it has been carried
// out there: a blocking queued call from another thread, a plain call on the object's own
// thread. The object's thread must keep running its event loop meanwhile (it never waits for
// the calling thread), which is the threading contract of ConversionHost and JobList.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <utility>

namespace vexo {

template <typename Function>
void CallOnThreadOf(QObject& target, Function&& function) {
    if (QThread::currentThread() == target.thread()) {
        function();
        return;
    }
    QMetaObject::invokeMethod(&target, std::forward<Function>(function),
                              Qt::BlockingQueuedConnection);
}

// The same for a call with an answer.
template <typename Result, typename Function>
Result AnswerOnThreadOf(QObject& target, Function&& function) {
    Result result{};
    CallOnThreadOf(target, [&result, &function] { result = function(); });
    return result;
}

}  // namespace vexo
