#pragma once

#include "platform/providers/provider_errors.h"

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace quellory {

// The state of an asynchronous value: loading, data or error. A reload keeps the previous data (and
// error) so screens can show them while new data comes; an error keeps the previous data too.
template <class T> class AsyncValue {
public:
    using ValueType = T;

    // Loading, with nothing known yet.
    AsyncValue() = default;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue result;
        result.m_loading = false;
        result.m_value.emplace(std::move(value));
        return result;
    }
    // `message` defaults to the exception's what().
    static AsyncValue fromError(std::exception_ptr error, QString message = {})
    {
        AsyncValue result;
        result.m_loading = false;
        result.m_errorMessage = message.isNull() ? exceptionMessage(error) : std::move(message);
        result.m_error = std::move(error);
        return result;
    }

    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return bool(m_error); }
    // Loading again while showing earlier data or an earlier error.
    bool isRefreshing() const { return m_loading && (hasValue() || hasError()); }

    // The data, possibly from before a reload or error. Without data, rethrows the error, or throws
    // std::logic_error while loading.
    const T &value() const
    {
        if (m_value)
            return *m_value;
        if (m_error)
            std::rethrow_exception(m_error);
        throw std::logic_error("AsyncValue::value() while loading");
    }
    const T *valueOrNull() const { return m_value ? &*m_value : nullptr; }
    std::exception_ptr error() const { return m_error; }
    const QString &errorMessage() const { return m_errorMessage; }

    // This state with the data (and, while loading, the error) of `previous` carried over.
    AsyncValue withPrevious(const AsyncValue &previous) const
    {
        AsyncValue result = *this;
        if (!result.m_value)
            result.m_value = previous.m_value;
        if (result.m_loading && !result.m_error) {
            result.m_error = previous.m_error;
            result.m_errorMessage = previous.m_errorMessage;
        }
        return result;
    }

    // Picks the branch a screen shows: loading only when nothing is known, an error over stale data,
    // otherwise the data (also while refreshing).
    template <class OnData, class OnError, class OnLoading>
    auto when(OnData &&onData, OnError &&onError, OnLoading &&onLoading) const
    {
        if (hasError())
            return onError(m_error, m_errorMessage);
        if (hasValue())
            return onData(*m_value);
        return onLoading();
    }

    friend bool operator==(const AsyncValue &, const AsyncValue &) = default;

private:
    bool m_loading = true;
    std::optional<T> m_value;
    std::exception_ptr m_error;
    QString m_errorMessage;
};

} // namespace quellory
