#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace quellory {

struct NoBody {
    bool operator==(const NoBody &) const = default;
};

// Sent as UTF-8 JSON with the keys in the order they were inserted.
struct JsonBody {
    nlohmann::ordered_json value;
    bool operator==(const JsonBody &) const = default;
};

struct RawBody {
    QByteArray bytes;
    QString contentType = QStringLiteral("application/octet-stream");
    bool operator==(const RawBody &) const = default;
};

// A multipart/form-data body: fields first, then files. A plain value, so a request carrying it can
// be sent again; files given by path are opened each time the body is sent.
class MultipartForm {
public:
    struct Field {
        QString name;
        QString value;
        bool operator==(const Field &) const = default;
    };
    struct File {
        QString fieldName;
        QString fileName;
        QString contentType;
        std::optional<QByteArray> bytes; // set for in-memory files
        QString path;                    // set for files read from disk
        bool operator==(const File &) const = default;
    };

    void addField(QString name, QString value);
    void addFile(QString fieldName, QString fileName, QByteArray bytes,
                 QString contentType = QStringLiteral("application/octet-stream"));
    // The file name defaults to the last component of `path`.
    void addFileFromPath(QString fieldName, QString path, QString fileName = {},
                         QString contentType = QStringLiteral("application/octet-stream"));

    const std::vector<Field> &fields() const { return m_fields; }
    const std::vector<File> &files() const { return m_files; }
    bool operator==(const MultipartForm &) const = default;

private:
    std::vector<Field> m_fields;
    std::vector<File> m_files;
};

// A body read from a device as it is sent. One-shot: once a transport has started reading it, a
// request carrying it cannot be sent again. Copies share the device and the "consumed" mark.
class StreamBody {
public:
    StreamBody(std::shared_ptr<QIODevice> device,
               QString contentType = QStringLiteral("application/octet-stream"),
               std::optional<qint64> length = std::nullopt);

    const std::shared_ptr<QIODevice> &device() const { return m_state->device; }
    const QString &contentType() const { return m_contentType; }
    std::optional<qint64> length() const { return m_length; }

    bool isConsumed() const { return m_state->consumed; }
    void markConsumed() const { m_state->consumed = true; }

    bool operator==(const StreamBody &other) const { return m_state == other.m_state; }

private:
    struct State {
        std::shared_ptr<QIODevice> device;
        bool consumed = false;
    };
    std::shared_ptr<State> m_state;
    QString m_contentType;
    std::optional<qint64> m_length;
};

using RequestBody = std::variant<NoBody, JsonBody, RawBody, MultipartForm, StreamBody>;

} // namespace quellory
