#pragma once

#include "platform/async/scheduler.h"
#include "platform/sqlite/connection.h"
#include "platform/sqlite/sqlite_error.h"
#include "platform/sqlite/transaction.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

class QObject;
class QThread;

namespace quellory {

namespace detail {

// The outcome of one request. Filled on the worker, then queued to the thread that made the
// request, where the waiting coroutine resumes.
class ReplyBase {
public:
    ReplyBase();
    virtual ~ReplyBase();
    ReplyBase(const ReplyBase &) = delete;
    ReplyBase &operator=(const ReplyBase &) = delete;

    void setError(std::exception_ptr error) { m_error = std::move(error); }
    // Queues the reply to the thread that made the request.
    static void deliver(std::shared_ptr<ReplyBase> reply);

    // Caller's thread only.
    bool isDelivered() const { return m_delivered; }
    void setWaiter(std::coroutine_handle<> waiter) { m_waiter = waiter; }

protected:
    void rethrowIfFailed() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    void arrive();

    QObject *m_receiver; // the requesting thread's mailbox
    std::exception_ptr m_error;
    bool m_delivered = false;
    std::coroutine_handle<> m_waiter;
};

template <typename T> class Reply final : public ReplyBase {
public:
    void setValue(T value) { m_value.emplace(std::move(value)); }
    T take()
    {
        rethrowIfFailed();
        return std::move(*m_value);
    }

private:
    std::optional<T> m_value;
};

template <> class Reply<void> final : public ReplyBase {
public:
    void take() const { rethrowIfFailed(); }
};

template <typename T> struct ReplyAwaiter {
    std::shared_ptr<Reply<T>> reply;

    bool await_ready() const noexcept { return reply->isDelivered(); }
    void await_suspend(std::coroutine_handle<> waiter) { reply->setWaiter(waiter); }
    T await_resume() { return reply->take(); }
};

// The awaiter is a named local: g++ 12 destroys a braced temporary in a co_await twice.
template <typename T> QCoro::Task<T> awaitReply(std::shared_ptr<Reply<T>> reply)
{
    ReplyAwaiter<T> awaiter{std::move(reply)};
    if constexpr (std::is_void_v<T>)
        co_await awaiter;
    else
        co_return co_await awaiter;
}

// A request waiting for the worker. Whatever happens to it, its reply is delivered exactly once.
class Job {
public:
    explicit Job(std::shared_ptr<ReplyBase> reply) : m_reply(std::move(reply)) {}
    virtual ~Job();
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // Runs on the worker; `connection` is null when the database is not open.
    virtual void execute(Connection *connection) = 0;
    // Whether close() on time-out and destruction drop this job unrun.
    virtual bool isCancellable() const { return true; }
    void fail(std::exception_ptr error);

protected:
    void succeed();

private:
    std::shared_ptr<ReplyBase> m_reply;
};

std::exception_ptr notOpenError();

template <typename F> class CallJob final : public Job {
public:
    using Result = std::invoke_result_t<F &, Connection &>;

    CallJob(F function, std::shared_ptr<Reply<Result>> reply)
        : Job(reply), m_function(std::move(function)), m_typedReply(reply.get())
    {
    }

    void execute(Connection *connection) override
    {
        if (!connection)
            return fail(notOpenError());
        try {
            if constexpr (std::is_void_v<Result>)
                m_function(*connection);
            else
                m_typedReply->setValue(m_function(*connection));
        } catch (...) {
            return fail(std::current_exception());
        }
        succeed();
    }

private:
    F m_function;
    Reply<Result> *m_typedReply; // the reply the base holds
};

// Runs a function inside one BEGIN IMMEDIATE transaction; an exception rolls it back.
template <typename F> struct InWriteTransaction {
    F function;

    auto operator()(Connection &connection)
    {
        Transaction transaction(connection, TransactionKind::Immediate);
        if constexpr (std::is_void_v<std::invoke_result_t<F &, Connection &>>) {
            function(connection);
            transaction.commit();
        } else {
            auto result = function(connection);
            transaction.commit();
            return result;
        }
    }
};

class WorkerState;

} // namespace detail

// The local database: a worker thread that owns one Connection and runs requests on it strictly
// in the order they were made. Results come back to the thread that asked, as QCoro tasks:
//
//     Database db;
//     co_await db.open(path);
//     const auto count = co_await db.run([](Connection &c) { return c.queryValue<int>("..."); });
//
// An exception thrown on the worker is rethrown where the task is awaited. Call run() from a
// thread with a Qt event loop. The functions run on the worker: they must not touch objects of
// the caller's thread.
class Database {
public:
    explicit Database(Scheduler &scheduler = SystemScheduler::instance());
    // Requests still queued fail with "database is closed"; the one running finishes first.
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Called on the worker with the path before the connection opens (to vet or replace the
    // file); a throw fails the open.
    using BeforeOpen = std::function<void(const QString &path)>;

    // Starts the worker and opens `path` on it. Requests made after open() queue behind it; if
    // opening fails they fail with "database is not open". A database opens once.
    QCoro::Task<> open(QString path, ConnectionSettings settings = {},
                       int openFlags = Connection::defaultOpenFlags, BeforeOpen beforeOpen = {});

    // Runs `function(Connection &)` on the worker and resolves to what it returns.
    template <typename F>
    requires std::invocable<F &, Connection &> QCoro::Task<std::invoke_result_t<F &, Connection &>>
    run(F function)
    {
        using Result = std::invoke_result_t<F &, Connection &>;
        static_assert(!std::is_reference_v<Result>, "a request must return a value, not a reference");
        auto reply = std::make_shared<detail::Reply<Result>>();
        submit(std::make_unique<detail::CallJob<F>>(std::move(function), reply));
        return detail::awaitReply<Result>(std::move(reply));
    }

    // Like run(), inside one BEGIN IMMEDIATE transaction: committed when `function` returns,
    // rolled back when it throws.
    template <typename F>
    requires std::invocable<F &, Connection &>
    auto batch(F function) { return run(detail::InWriteTransaction<F>{std::move(function)}); }

    // Stops taking requests, lets every outstanding one finish, closes the connection and stops
    // the worker. Resolves to true when all that happened within `timeout`. Past it, requests
    // still queued fail, the running statement is interrupted, and the result is false. Requests
    // made after close() fail with "database is closed". Calling it again resolves at once.
    QCoro::Task<bool> close(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // Whether requests are accepted (between open() and close()).
    bool isOpen() const;

private:
    void submit(std::unique_ptr<detail::Job> job);

    Scheduler &m_scheduler;
    std::shared_ptr<detail::WorkerState> m_state;
    std::shared_ptr<QThread> m_thread;
};

} // namespace quellory
