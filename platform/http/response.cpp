#include "platform/http/response.h"

#include "platform/http/http_error.h"

namespace quellory {

const nlohmann::ordered_json &Response::json() const
{
    static const nlohmann::ordered_json null;
    const auto *value = std::get_if<nlohmann::ordered_json>(&data);
    return value ? *value : null;
}

QByteArray Response::bytes() const
{
    if (const auto *raw = std::get_if<QByteArray>(&data))
        return *raw;
    return text().toUtf8();
}

QString Response::text() const
{
    if (const auto *text = std::get_if<QString>(&data))
        return *text;
    if (const auto *raw = std::get_if<QByteArray>(&data))
        return QString::fromUtf8(*raw);
    if (const auto *value = std::get_if<nlohmann::ordered_json>(&data))
        return QString::fromStdString(value->dump());
    return {};
}

void decodeResponseBody(Response &response, const QByteArray &body, ResponseType type)
{
    switch (type) {
    case ResponseType::stream:
        response.data = std::monostate{};
        return;
    case ResponseType::bytes:
        response.data = body;
        return;
    case ResponseType::plain:
        response.data = QString::fromUtf8(body);
        return;
    case ResponseType::json:
        break;
    }
    if (body.trimmed().isEmpty()) {
        response.data = nlohmann::ordered_json();
        return;
    }
    auto decoded =
        nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (!decoded.is_discarded()) {
        response.data = std::move(decoded);
        return;
    }
    response.data = QString::fromUtf8(body);
    if (response.isSuccess()) {
        throw HttpError(HttpErrorKind::badResponse, QStringLiteral("The response body is not valid JSON."),
                        response.request, response);
    }
}

} // namespace quellory
