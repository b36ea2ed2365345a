#pragma once

#include "platform/log/log.h"

#include <QString>

#include <exception>
#include <stdexcept>

namespace quellory {

// Base of the failures the provider container reports itself (as opposed to a builder's own error).
class ProviderError : public std::runtime_error {
public:
    explicit ProviderError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A provider depends on itself, directly or through others. Reported instead of recursing forever.
class CircularDependencyError : public ProviderError {
public:
    using ProviderError::ProviderError;
};

// A ref, subscription or container was used after its provider (or the container) went away.
class ProviderDisposedError : public ProviderError {
public:
    using ProviderError::ProviderError;
};

} // namespace quellory
