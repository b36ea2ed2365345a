/*
 * Supports the decoding templates by telling malformed data from other failures and by putting
 * JSON kinds into words. decodeApiObject turns a text from decodingFailureText into an
 * unreadable-response ApiError and rethrows the original exception when there is none.
 */
#include "core/api/api_decode.h"

#include "core/model/record.h"
#include "core/time/date_time.h"
#include "core/types/enum_table.h"

#include <stdexcept>

namespace quellory {

// Rethrows the stored exception to sort it by type. A type missing from this list reaches the
// caller of decodeApiObject unconverted, so a new reader exception needs its own branch here.
std::optional<QString> decodingFailureText(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const RecordReadError &failure) {
        return QString::fromUtf8(failure.what());
    } catch (const DateTimeParseError &failure) {
        return QString::fromUtf8(failure.what());
    } catch (const EnumWordError &failure) {
        return QString::fromUtf8(failure.what());
    } catch (const JsonParseError &failure) {
        return failure.message();
    } catch (const nlohmann::ordered_json::type_error &failure) {
        return QString::fromUtf8(failure.what());
    } catch (const nlohmann::ordered_json::out_of_range &failure) {
        // json.at("key") of a missing required key.
        return QString::fromUtf8(failure.what());
    } catch (const nlohmann::ordered_json::parse_error &failure) {
        return QString::fromUtf8(failure.what());
    } catch (const std::invalid_argument &failure) {
        // Number and date readers built on the standard library report bad text this way.
        return QString::fromUtf8(failure.what());
    } catch (...) {
    }
    // The caller still holds `error`, so swallowing the rethrown copy above loses nothing.
    return std::nullopt;
}

// The phrase ends a sentence: an array where an object was due reads "expected an object, got a
// list".
QString jsonKindPhrase(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::object:
        return QStringLiteral("an object");
    case Json::value_t::array:
        return QStringLiteral("a list");
    case Json::value_t::string:
        return QStringLiteral("a text");
    case Json::value_t::boolean:
        return QStringLiteral("a bool");
    // The library keeps signed, unsigned and floating numbers as separate kinds; the text does not
    // distinguish them.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return QStringLiteral("a number");
    case Json::value_t::binary:
        return QStringLiteral("binary data");
    case Json::value_t::null:
    case Json::value_t::discarded:
        break;
    }
    return QStringLiteral("null");
}

} // namespace quellory
