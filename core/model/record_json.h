#pragma once

// JSON reading and writing of records, driven by their field tables (see record.h).
//
// Kinds on the wire: text as a string; integers from any JSON number (truncated toward zero);
// reals from any number; date-times as ISO-8601 text (written with "Z" when in UTC); enumeration
// members as their JSON words; open values as they stand; lists as arrays; maps and records as
// objects.

#include "core/model/record.h"
#include "platform/json/json_read.h"
#include "platform/json/packed_text.h"
#include "platform/json/shared_text.h"

#include <array>
#include <string>

namespace quellory {

namespace detail {

std::optional<DateTime> readDateTimeText(const Json &json);
[[noreturn]] void throwFieldError(std::string_view typeName, std::string_view key, const char *problem);
std::string snakeCaseKey(std::string_view fieldName);

} // namespace detail

template <Record R> R fromJson(const Json &json);
template <Record R> Json toJson(const R &record);

namespace detail {

template <typename T> struct UnwrapOptional {
    using type = T;
};
template <typename T> struct UnwrapOptional<std::optional<T>> {
    using type = T;
};

// Why a present member could not be read: for a word outside an enumeration, the word and the words
// it may hold.
template <typename T> std::string unreadableProblem(const Json &member)
{
    using V = typename UnwrapOptional<T>::type;
    std::string problem = "unreadable";
    if constexpr (std::is_enum_v<V>) {
        if (member.is_string()) {
            problem += ": \"" + member.get<std::string>() + "\" is not one of ";
            const auto &words = enumJsonWords<V>();
            for (std::size_t i = 0; i < words.size(); ++i)
                problem += (i ? ", " : "") + words[i];
        }
    }
    return problem;
}

} // namespace detail

// The value of kind T held by `json`, or no value when `json` is not of that kind.
template <typename T> std::optional<T> readValue(const Json &json)
{
    if constexpr (std::is_same_v<T, QString>) {
        return asString(json);
    } else if constexpr (std::is_same_v<T, SharedText>) {
        return json.is_string() ? std::optional(SharedText::fromJsonString(json)) : std::nullopt;
    } else if constexpr (std::is_same_v<T, PackedText>) {
        return json.is_string() ? std::optional(PackedText::fromUtf8(json.get_ref<const std::string &>()))
                                : std::nullopt;
    } else if constexpr (std::is_same_v<T, bool>) {
        return asBool(json);
    } else if constexpr (std::is_integral_v<T>) {
        return asInt(json);
    } else if constexpr (std::is_floating_point_v<T>) {
        return asDouble(json);
    } else if constexpr (std::is_enum_v<T>) {
        if (const auto member = tryEnumFromJson<T>(json)) {
            return member;
        }
        return json.is_string() ? enumTableOf<T>.fallbackValue() : std::nullopt;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return detail::readDateTimeText(json);
    } else if constexpr (std::is_same_v<T, Json>) {
        return json.is_null() ? std::nullopt : std::optional<Json>(json);
    } else if constexpr (isSharedRecord<T>) {
        using Element = typename detail::SharedTraits<T>::Element;
        if (!json.is_object()) {
            return std::nullopt;
        }
        return std::make_shared<const Element>(fromJson<Element>(json));
    } else if constexpr (Record<T>) {
        if (!json.is_object()) {
            return std::nullopt;
        }
        return fromJson<T>(json);
    } else if constexpr (isList<T> || isSet<T>) {
        using Element =
            typename std::conditional_t<isList<T>, detail::ListTraits<T>, detail::SetTraits<T>>::Element;
        if (!json.is_array()) {
            return std::nullopt;
        }
        T result;
        result.reserve(qsizetype(json.size()));
        for (const auto &item : json) {
            auto element = readValue<Element>(item);
            if (!element) {
                return std::nullopt; // one unreadable element makes the whole list unreadable
            }
            result.insert(result.end(), std::move(*element));
        }
        return result;
    } else if constexpr (isMap<T>) {
        using Mapped = typename detail::MapTraits<T>::Mapped;
        static_assert(std::is_same_v<typename detail::MapTraits<T>::Key, QString>,
                      "JSON maps have text keys");
        if (!json.is_object()) {
            return std::nullopt;
        }
        T result;
        for (const auto &[key, item] : json.items()) {
            auto mapped = readValue<Mapped>(item);
            if (!mapped) {
                return std::nullopt;
            }
            result.insert(QString::fromStdString(key), std::move(*mapped));
        }
        return result;
    } else {
        static_assert(sizeof(T) == 0, "no JSON reader for this field type");
    }
}

template <typename T> Json writeValue(const T &value)
{
    if constexpr (isOptional<T> || isSharedRecord<T>) {
        return value ? writeValue(*value) : Json();
    } else if constexpr (std::is_same_v<T, QString>) {
        return toJson(value);
    } else if constexpr (std::is_same_v<T, SharedText> || std::is_same_v<T, PackedText>) {
        return toJson(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_integral_v<T>) {
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Json(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return enumToJson(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return toJson(value.toIso8601String());
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (Record<T>) {
        return toJson(value);
    } else if constexpr (isList<T> || isSet<T>) {
        Json array = Json::array();
        for (const auto &element : value) {
            array.push_back(writeValue(element));
        }
        return array;
    } else if constexpr (isMap<T>) {
        Json object = Json::object();
        for (const auto &[key, mapped] : value) {
            object[key.toStdString()] = writeValue(mapped);
        }
        return object;
    } else {
        static_assert(sizeof(T) == 0, "no JSON writer for this field type");
    }
}

// The JSON keys of R's fields in table order, worked out once.
template <Record R> const std::array<std::string, fieldCount<R>()> &jsonKeys()
{
    static const auto keys = [] {
        std::array<std::string, fieldCount<R>()> result;
        forEachField<R>([&](const auto &f, auto index) {
            result[index] = f.jsonKey.empty() ? detail::snakeCaseKey(f.name) : std::string(f.jsonKey);
        });
        return result;
    }();
    return keys;
}

// Which of R's fields refer to another record by its identifier (a key ending in "_id"): read while a
// ReferenceTextPool lives, equal identifiers share one text.
template <Record R> const std::array<bool, fieldCount<R>()> &referenceKeys()
{
    static const auto references = [] {
        std::array<bool, fieldCount<R>()> result{};
        const auto &keys = jsonKeys<R>();
        for (std::size_t i = 0; i < keys.size(); ++i)
            result[i] = keys[i].size() > 3 && keys[i].ends_with("_id");
        return result;
    }();
    return references;
}

namespace detail {

template <typename M, typename D> M defaultValue(const D &slot)
{
    if constexpr (std::is_same_v<M, QString>) {
        return QString::fromUtf8(slot.data(), qsizetype(slot.size()));
    } else if constexpr (std::is_same_v<M, Json>) {
        return Json::object(); // open fields are maps
    } else if constexpr (std::is_same_v<D, std::monostate>) {
        return M{};
    } else {
        return slot;
    }
}

template <typename F> std::optional<typename F::Value> readField(const F &f, const Json &json)
{
    if (json.is_null()) {
        return std::nullopt;
    }
    if (f.reader) {
        return f.reader(json);
    }
    return readValue<typename F::Value>(json);
}

template <typename F> Json writeField(const F &f, const typename F::Value &value)
{
    return f.writer ? f.writer(value) : writeValue(value);
}

} // namespace detail

// A record that declares `static constexpr bool strictKinds = true;` also refuses a present, non-null
// value of the wrong kind in an optional or defaulted field, where others read it as absent.
template <typename R> concept StrictKinds = requires { requires R::strictKinds; };

template <Record R> R fromJson(const Json &json)
{
    if (!json.is_object()) {
        detail::throwFieldError(R::typeName, {}, "not a JSON object");
    }
    R record{};
    const auto &keys = jsonKeys<R>();
    forEachField<R>([&](const auto &f, auto index) {
        using F = std::remove_cvref_t<decltype(f)>;
        const Json *member = findMember(json, keys[index]);
        if constexpr (std::is_same_v<typename F::Value, QString>) {
            ReferenceTextPool *pool = ReferenceTextPool::current();
            if (pool && !f.reader && member && member->is_string() && referenceKeys<R>()[index]) {
                if (const auto &utf8 = member->template get_ref<const std::string &>(); !utf8.empty()) {
                    setField(f, record, pool->text(utf8));
                    return;
                }
            }
        }
        auto value = member ? detail::readField(f, *member) : std::nullopt;
        if (value) {
            setField(f, record, std::move(*value));
        } else if (f.required || (StrictKinds<R> && member && !member->is_null())) {
            const std::string problem =
                member ? detail::unreadableProblem<typename F::Member>(*member) : std::string("missing");
            detail::throwFieldError(R::typeName, keys[index], problem.c_str());
        } else if constexpr (isOptional<typename F::Member>) {
            setField(f, record, std::nullopt);
        } else {
            setField(f, record, detail::defaultValue<typename F::Member>(f.fallback));
        }
    });
    return record;
}

template <Record R> Json toJson(const R &record)
{
    Json json = Json::object();
    const auto &keys = jsonKeys<R>();
    forEachField<R>([&](const auto &f, auto index) {
        using F = std::remove_cvref_t<decltype(f)>;
        const auto &value = fieldValue(f, record);
        if constexpr (isOptional<typename F::Member>) {
            if (value) {
                json[keys[index]] = detail::writeField(f, *value);
            } else if (f.writeWhenAbsent) {
                json[keys[index]] = nullptr;
            }
        } else {
            json[keys[index]] = detail::writeField(f, value);
        }
    });
    return json;
}

// Codecs for fields that travel as a calendar day: read from the first ten characters of the
// text ("2024-03-09T..." or "2024-03-09") as local midnight; written as "2024-03-09".
std::optional<DateTime> readCalendarDate(const Json &json);
Json writeCalendarDate(const DateTime &day);

} // namespace quellory

// The generated functions of a record family are compiled once, in the family's source file, rather
// than in every unit that reads, writes, prints, compares or hashes one of its records. The family's
// header lists its records as an X-macro and declares them with QUELLORY_EXTERN_RECORD; its source
// instantiates them with QUELLORY_INSTANTIATE_RECORD. Both are used inside namespace quellory.
#define QUELLORY_RECORD_FUNCTIONS(Prefix, R)                                                             \
    Prefix template R fromJson<R>(const Json &);                                                         \
    Prefix template Json toJson<R>(const R &);                                                           \
    Prefix template bool recordEquals<R>(const R &, const R &);                                          \
    Prefix template std::size_t hashValue<R>(const R &);                                                 \
    Prefix template void appendRecordText<R>(QString &, const R &);
#define QUELLORY_EXTERN_RECORD(R) QUELLORY_RECORD_FUNCTIONS(extern, R)
#define QUELLORY_INSTANTIATE_RECORD(R) QUELLORY_RECORD_FUNCTIONS(, R)
