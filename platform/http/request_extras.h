#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>

namespace quellory {

using ExtraValue = std::variant<bool, std::int64_t, double, QString, nlohmann::ordered_json>;

// Typed values that interceptors attach to a request or a response ("skipRetry", "retryCount",
// "queuedRow"...). An absent key, or one holding another type, reads as false / none.
class RequestExtras {
public:
    void set(const QString &key, bool value) { m_values[key] = value; }
    void set(const QString &key, int value) { m_values[key] = std::int64_t(value); }
    void set(const QString &key, std::int64_t value) { m_values[key] = value; }
    void set(const QString &key, double value) { m_values[key] = value; }
    void set(const QString &key, QString value) { m_values[key] = std::move(value); }
    void set(const QString &key, const char *value) { m_values[key] = QString::fromUtf8(value); }
    void set(const QString &key, nlohmann::ordered_json value) { m_values[key] = std::move(value); }

    void remove(const QString &key) { m_values.erase(key); }
    bool contains(const QString &key) const { return m_values.contains(key); }
    const ExtraValue *find(const QString &key) const;

    bool flag(const QString &key) const;
    std::optional<std::int64_t> integer(const QString &key) const;
    // A number, whether it was stored as an integer or a real.
    std::optional<double> number(const QString &key) const;
    std::optional<QString> text(const QString &key) const;
    std::optional<nlohmann::ordered_json> json(const QString &key) const;

    const std::map<QString, ExtraValue> &values() const { return m_values; }
    bool isEmpty() const { return m_values.empty(); }
    bool operator==(const RequestExtras &other) const = default;

private:
    template <typename T> std::optional<T> get(const QString &key) const
    {
        if (const auto *value = find(key); value && std::holds_alternative<T>(*value))
            return std::get<T>(*value);
        return std::nullopt;
    }

    std::map<QString, ExtraValue> m_values;
};

} // namespace quellory
