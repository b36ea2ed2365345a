/*
 * Buffers chunks from a producer and hands them to a consumer through signals or an awaiting
 * coroutine. append() queues a chunk, and finish() and fail() both go through end(), which takes
 * effect once. Each emits its signal first and then resumes the waiter on the producer's stack.
 */
#include "platform/http/body_stream.h"

#include "platform/http/http_error.h"

#include <QPointer>

namespace quellory {

BodyStream::BodyStream(QObject *parent) : QObject(parent) {}

BodyStream::~BodyStream()
{
    // Mark finished first: the producer may call back into fail() while it aborts.
    const bool wasRunning = !m_finished;
    m_finished = true;
    if (auto handler = std::exchange(m_abortHandler, {}); handler && wasRunning)
        handler();
}

QByteArray BodyStream::readAll()
{
    QByteArray all;
    for (auto &chunk : m_chunks)
        all += chunk;
    m_chunks.clear();
    return all;
}

void BodyStream::rethrowIfFailed() const
{
    if (m_error)
        std::rethrow_exception(m_error);
}

void BodyStream::cancel()
{
    if (m_finished)
        return;
    // Taken out before the call: the handler may call fail(), and end() clears m_abortHandler,
    // which would otherwise destroy the function while it runs.
    if (auto handler = std::exchange(m_abortHandler, {}))
        handler();
    // A producer that did not report the abort itself still ends the stream.
    fail(std::make_exception_ptr(
        HttpError(HttpErrorKind::cancelled, QStringLiteral("The stream was cancelled."))));
}

BodyStream::NextChunk BodyStream::next()
{
    return NextChunk(*this);
}

void BodyStream::append(QByteArray chunk)
{
    if (m_finished || chunk.isEmpty())
        return;
    m_chunks.push_back(std::move(chunk));
    // A slot may delete the stream during the signal, so the waiter is touched only if the stream
    // still exists.
    QPointer<BodyStream> self(this);
    emit readyRead();
    if (self)
        resumeWaiter();
}

void BodyStream::finish()
{
    end(nullptr);
}

void BodyStream::fail(std::exception_ptr error)
{
    end(std::move(error));
}

void BodyStream::end(std::exception_ptr error)
{
    if (m_finished)
        return;
    m_finished = true;
    m_error = std::move(error);
    // After the end there is nothing left to abort, and whatever the handler captured is let go.
    m_abortHandler = {};
    QPointer<BodyStream> self(this);
    if (m_error)
        emit failed();
    else
        emit finished();
    if (self)
        resumeWaiter();
}

void BodyStream::resumeWaiter()
{
    // Cleared before resuming, because the resumed coroutine may await next() again and register
    // itself anew.
    if (auto waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}

BodyStream::NextChunk::~NextChunk()
{
    // A coroutine destroyed while suspended here must not be resumed by a later chunk.
    if (m_waiting)
        m_stream->m_waiter = {};
}

bool BodyStream::NextChunk::await_ready() const noexcept
{
    return !m_stream->m_chunks.empty() || m_stream->m_finished;
}

void BodyStream::NextChunk::await_suspend(std::coroutine_handle<> handle) noexcept
{
    m_waiting = true;
    m_stream->m_waiter = handle;
}

std::optional<QByteArray> BodyStream::NextChunk::await_resume()
{
    m_waiting = false;
    // Buffered chunks come out before the end or the failure is reported, so data that arrived
    // ahead of an error is still delivered.
    if (!m_stream->m_chunks.empty()) {
        QByteArray chunk = std::move(m_stream->m_chunks.front());
        m_stream->m_chunks.pop_front();
        return chunk;
    }
    m_stream->rethrowIfFailed();
    return std::nullopt;
}

} // namespace quellory
