#pragma once

#include "platform/channels/channel_error.h"

#include <QCborValue>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <chrono>
#include <optional>

namespace quellory::testing {

// The outcome of a channel call, so a test can wait for failures too (QCoro::waitFor cannot carry
// an exception out).
struct CallOutcome {
    std::optional<QCborValue> value;
    std::optional<QString> errorCode;
    QString errorMessage;
    QCborValue errorDetails;
};

inline QCoro::Task<CallOutcome> outcomeOf(QCoro::Task<QCborValue> call)
{
    CallOutcome outcome;
    try {
        outcome.value = co_await call;
    } catch (const ChannelError &e) {
        outcome.errorCode = e.code();
        outcome.errorMessage = e.message();
        outcome.errorDetails = e.details();
    }
    co_return outcome;
}

inline CallOutcome wait(QCoro::Task<QCborValue> call)
{
    return QCoro::waitFor(outcomeOf(std::move(call)));
}

// Lets queued events run without waiting for a particular one.
inline void processEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline QCoro::Task<QCborValue> delayedAnswer(QCborValue answer, std::chrono::milliseconds delay)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    co_await timer;
    co_return answer;
}

} // namespace quellory::testing
