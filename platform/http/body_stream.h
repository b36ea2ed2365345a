#pragma once

#include <QByteArray>
#include <QObject>

#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <optional>

namespace quellory {

// The body of a streamed response (server-sent events, long downloads), arriving chunk by chunk.
// Read it either through the signals (readyRead, then readAll) or by awaiting next() in a loop:
//     while (auto chunk = co_await stream->next()) { ... }
// Dropping the last reference to the stream, or cancel(), stops the transfer.
class BodyStream : public QObject {
    Q_OBJECT

public:
    explicit BodyStream(QObject *parent = nullptr);
    ~BodyStream() override;

    // Consumer side.
    QByteArray readAll();
    bool isFinished() const { return m_finished; }
    bool atEnd() const { return m_finished && m_chunks.empty(); }
    // The failure that ended the stream (an HttpError), or null.
    std::exception_ptr error() const { return m_error; }
    void rethrowIfFailed() const;
    void cancel();

    class NextChunk;
    // Awaitable: the next chunk, std::nullopt after the end; throws the failure. One awaiter at a time.
    NextChunk next();

    // Producer side (transports).
    void append(QByteArray chunk);
    void finish();
    void fail(std::exception_ptr error);
    // Called once when the consumer gives up early (cancel() or destruction).
    void setAbortHandler(std::function<void()> handler) { m_abortHandler = std::move(handler); }

    class NextChunk {
    public:
        explicit NextChunk(BodyStream &stream) : m_stream(&stream) {}
        NextChunk(const NextChunk &other) : m_stream(other.m_stream) {}
        NextChunk &operator=(const NextChunk &) = delete;
        ~NextChunk();
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle) noexcept;
        std::optional<QByteArray> await_resume();

    private:
        BodyStream *m_stream;
        bool m_waiting = false;
    };

signals:
    void readyRead();
    void finished();
    void failed();

private:
    void end(std::exception_ptr error);
    void resumeWaiter();

    std::deque<QByteArray> m_chunks;
    bool m_finished = false;
    std::exception_ptr m_error;
    std::coroutine_handle<> m_waiter;
    std::function<void()> m_abortHandler;
};

} // namespace quellory
