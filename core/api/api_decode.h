#pragma once

// Decoding of service answers into values. A malformed answer becomes the ApiError "The server
// response could not be read." with a detail naming the caller ("TaskRepository.getTask: ...").

#include "core/api/api_error.h"
#include "platform/json/json.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QString>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quellory {

// Lists at least this long are decoded off the calling thread.
inline constexpr std::size_t backgroundDecodeThreshold = 500;

// The decoding failure `error` describes when it is a type error (wrong kind, missing required
// field) or a format error (a date or number that does not parse); none for any other failure.
std::optional<QString> decodingFailureText(const std::exception_ptr &error);

// "an object", "a list", "a text", "a number", "a bool", "null".
QString jsonKindPhrase(const Json &value);

template <typename Reader> auto decodeApiObject(const Json &body, Reader &&reader, const QString &label)
{
    if (!body.is_object())
        throw ApiError::unreadableResponse(label + QStringLiteral(": expected an object, got ") +
                                           jsonKindPhrase(body));
    try {
        return reader(body);
    } catch (...) {
        auto failure = std::current_exception();
        if (auto text = decodingFailureText(failure))
            throw ApiError::unreadableResponse(label + QStringLiteral(": ") + *text);
        std::rethrow_exception(failure);
    }
}

template <typename Reader> auto decodeApiList(const Json &body, Reader &&reader, const QString &label)
{
    using Value = std::decay_t<std::invoke_result_t<Reader &, const Json &>>;
    if (!body.is_array())
        throw ApiError::unreadableResponse(label + QStringLiteral(": expected a list, got ") +
                                           jsonKindPhrase(body));
    std::vector<Value> values;
    values.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i)
        values.push_back(decodeApiObject(body[i], reader, label + QStringLiteral("[%1]").arg(i)));
    return values;
}

namespace detail {

template <typename Value, typename Reader>
std::vector<Value> readAll(const Reader &reader, const std::vector<Json> &items)
{
    std::vector<Value> values;
    values.reserve(items.size());
    for (const auto &item : items)
        values.push_back(reader(item));
    return values;
}

} // namespace detail

// Decodes `items` with `reader` alone (no label, no ApiError conversion). Long lists run on a pool
// thread, so `reader` must be a pure function of its argument. A reader failure is rethrown here.
template <typename Value>
QCoro::Task<std::vector<Value>> decodeListInBackground(Value (*reader)(const Json &), std::vector<Json> items)
{
    if (items.size() < backgroundDecodeThreshold)
        co_return detail::readAll<Value>(reader, items);

    auto promise = std::make_shared<QPromise<std::vector<Value>>>();
    auto future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, reader, items = std::move(items)] {
        try {
            promise->addResult(detail::readAll<Value>(reader, items));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    co_await qCoro(future).waitForFinished();
    co_return future.takeResult();
}

// The call's value, or none when it failed with a 404 ApiError.
template <typename T> QCoro::Task<std::optional<T>> ignoreNotFound(QCoro::Task<T> call)
{
    std::exception_ptr failure;
    try {
        co_return co_await std::move(call);
    } catch (const ApiError &error) {
        if (error.statusCode == 404)
            co_return std::nullopt;
        failure = std::current_exception();
    }
    std::rethrow_exception(failure);
}

} // namespace quellory
