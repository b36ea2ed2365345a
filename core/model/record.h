#pragma once

// Records: plain structs described once by a field table, from which the text form, equality,
// hash and JSON reading and writing are derived.
//
//   struct Tag {
//       QString id;
//       std::optional<QString> color;
//       qint64 sortOrder = 0;
//       static constexpr std::string_view typeName = "Tag";
//       static constexpr auto fields = FieldTable{
//           field("id", &Tag::id),
//           field("color", &Tag::color),
//           field("sortOrder", &Tag::sortOrder).orDefault(0),
//       };
//   };
//
//   textOf(tag) / toString(tag)  "Tag(id: t1, color: null, sortOrder: 0)"
//   a == b, hashValue(tag)       field by field in table order, the class name hashed first
//   fromJson<Tag>(json)          keys are the snake_case field names unless .key() says otherwise
//   toJson(tag)                  every key in table order; an absent optional is written as null
//                                unless the field says .omitWhenAbsent()
//
// Reading: an optional member reads no value when its key is missing, null or unreadable. A field
// with .orDefault(...) reads its default then. Any other field is required: missing, null or
// unreadable throws RecordReadError. A record with `strictKinds` (record_json.h) throws for an
// unreadable value in any field.
//
// Records are values: a changed record is a copy with fields assigned (copyWith below), never a
// record changed in place while others hold it.

#include "core/model/value_equality.h"
#include "core/model/value_hash.h"
#include "core/model/value_kinds.h"
#include "core/types/value_text.h"

#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

namespace quellory {

// A record's JSON could not be read: a required key is missing, null or of the wrong kind, or a
// date-time text does not parse.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a field appears in its record's text form.
enum class FieldText {
    named,      // "name: value"
    unnamed,    // "value" (records whose text form lists bare values)
    masked,     // "name: hidden" (tokens)
    alwaysNull, // "name: null" whatever it holds
};

namespace detail {

// What a default is stored as inside a constexpr table: text as a literal, numbers, flags and
// enumeration members as themselves; anything else defaults to its empty value.
template <typename M> struct DefaultSlot {
    using type = std::monostate;
};
template <typename M>
requires(std::is_arithmetic_v<M> || std::is_enum_v<M>) struct DefaultSlot<M> {
    using type = M;
};
template <> struct DefaultSlot<QString> {
    using type = std::string_view;
};

} // namespace detail

template <typename R, typename M> struct Field {
    using Record = R;
    using Member = M;
    using Value = ValueOf<M>;
    using Default = typename detail::DefaultSlot<M>::type;
    // A codec for one field's JSON form, when it is not its kind's usual one (a calendar date
    // written as "2024-03-09"). The reader returns no value for JSON it cannot read.
    using Reader = std::optional<Value> (*)(const Json &);
    using Writer = Json (*)(const Value &);

    std::string_view name;
    M R::*member;
    std::string_view jsonKey = {}; // empty: the snake_case form of name
    bool required = !isOptional<M>;
    Default fallback = {};
    bool writeWhenAbsent = true;
    FieldText text = FieldText::named;
    Reader reader = nullptr;
    Writer writer = nullptr;

    constexpr Field key(std::string_view jsonKeyOverride) const
    {
        auto copy = *this;
        copy.jsonKey = jsonKeyOverride;
        return copy;
    }
    // Missing or null reads as the empty value of the kind (0, false, "", [], {}).
    constexpr Field orDefault() const
    {
        auto copy = *this;
        copy.required = false;
        return copy;
    }
    constexpr Field orDefault(Default value) const
    {
        auto copy = orDefault();
        copy.fallback = value;
        return copy;
    }
    constexpr Field omitWhenAbsent() const
    {
        auto copy = *this;
        copy.writeWhenAbsent = false;
        return copy;
    }
    constexpr Field printed(FieldText mode) const
    {
        auto copy = *this;
        copy.text = mode;
        return copy;
    }
    constexpr Field codec(Reader read, Writer write) const
    {
        auto copy = *this;
        copy.reader = read;
        copy.writer = write;
        return copy;
    }
};

template <typename R, typename M> constexpr Field<R, M> field(std::string_view name, M R::*member)
{
    return Field<R, M>{name, member};
}

// Fields that most records leave at their empty values, held together apart from the record: a
// record whose group is all empty holds one null pointer for it. Copies share the group until one
// of them changes it.
template <typename Group> class Boxed {
public:
    const Group &operator*() const { return m_group ? *m_group : empty(); }
    const Group *operator->() const { return &**this; }
    bool isEmpty() const { return !m_group; }
    // The group to change, made this record's own first.
    Group &edit()
    {
        if (!m_group)
            m_group = std::make_shared<Group>();
        else if (m_group.use_count() > 1)
            m_group = std::make_shared<Group>(*m_group);
        return *m_group;
    }

private:
    static const Group &empty()
    {
        static const Group kEmpty{};
        return kEmpty;
    }

    std::shared_ptr<Group> m_group;
};

// A field held in a record's Boxed group: read and written as a field of the record itself (its
// key, text, equality and hash in the record's table order).
template <typename R, typename Group, typename M> struct BoxedField : Field<Group, M> {
    Boxed<Group> R::*box = nullptr;

    constexpr BoxedField orDefault() const { return with(Field<Group, M>::orDefault()); }
    constexpr BoxedField orDefault(typename Field<Group, M>::Default value) const
    {
        return with(Field<Group, M>::orDefault(value));
    }
    constexpr BoxedField codec(typename Field<Group, M>::Reader read,
                               typename Field<Group, M>::Writer write) const
    {
        return with(Field<Group, M>::codec(read, write));
    }

private:
    constexpr BoxedField with(Field<Group, M> changed) const
    {
        BoxedField copy = *this;
        static_cast<Field<Group, M> &>(copy) = changed;
        return copy;
    }
};

template <typename R, typename Group, typename M>
constexpr BoxedField<R, Group, M> field(std::string_view name, Boxed<Group> R::*box, M Group::*member)
{
    BoxedField<R, Group, M> boxed;
    static_cast<Field<Group, M> &>(boxed) = Field<Group, M>{name, member};
    boxed.box = box;
    return boxed;
}

// A field's value in `record`, and setting it.
template <typename R, typename M> const M &fieldValue(const Field<R, M> &f, const R &record)
{
    return record.*(f.member);
}
template <typename R, typename Group, typename M>
const M &fieldValue(const BoxedField<R, Group, M> &f, const R &record)
{
    return (*(record.*(f.box))).*(f.member);
}
template <typename R, typename M, typename V> void setField(const Field<R, M> &f, R &record, V &&value)
{
    record.*(f.member) = std::forward<V>(value);
}
// An empty value leaves an empty group as it is.
template <typename R, typename Group, typename M, typename V>
void setField(const BoxedField<R, Group, M> &f, R &record, V &&value)
{
    Boxed<Group> &box = record.*(f.box);
    M held(std::forward<V>(value));
    if (box.isEmpty() && valueEquals(held, (*box).*(f.member)))
        return;
    box.edit().*(f.member) = std::move(held);
}

// A record's field table: a flat aggregate of its fields, cheaper for the compiler than a
// std::tuple, whose constructor constraints every unit would check for every record.
template <std::size_t I, typename F> struct FieldSlot {
    F field;
};

template <typename Indices, typename... Fs> struct FieldSlots;
template <std::size_t... I, typename... Fs>
struct FieldSlots<std::index_sequence<I...>, Fs...> : FieldSlot<I, Fs>... {
    constexpr explicit FieldSlots(Fs... fields) : FieldSlot<I, Fs>{fields}... {}
};

template <typename... Fs> struct FieldTable : FieldSlots<std::index_sequence_for<Fs...>, Fs...> {
    using FieldSlots<std::index_sequence_for<Fs...>, Fs...>::FieldSlots;
    static constexpr std::size_t size = sizeof...(Fs);
};
template <typename... Fs> FieldTable(Fs...) -> FieldTable<Fs...>;

template <std::size_t I, typename F> constexpr const F &fieldAt(const FieldSlot<I, F> &slot)
{
    return slot.field;
}

template <Record R> constexpr std::size_t fieldCount()
{
    return std::remove_cvref_t<decltype(R::fields)>::size;
}

// Calls visit(field, index) for every field in table order.
template <Record R, typename Visit> constexpr void forEachField(Visit &&visit)
{
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (visit(fieldAt<I>(R::fields), std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<fieldCount<R>()>{});
}

// As forEachField, stopping at the first visit that returns false; returns whether none did.
template <Record R, typename Visit> constexpr bool allFields(Visit &&visit)
{
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return (visit(fieldAt<I>(R::fields)) && ...);
    }
    (std::make_index_sequence<fieldCount<R>()>{});
}

// ---- Text form

void appendFieldName(QString &out, std::string_view name);

template <Record R> void appendRecordText(QString &out, const R &record)
{
    out += QLatin1String(R::typeName.data(), qsizetype(R::typeName.size()));
    out += QLatin1Char('(');
    forEachField<R>([&](const auto &f, auto index) {
        if constexpr (index != 0) {
            out += QLatin1String(", ");
        }
        if (f.text != FieldText::unnamed) {
            appendFieldName(out, f.name);
            out += QLatin1String(": ");
        }
        if (f.text == FieldText::masked) {
            out += QLatin1String("hidden");
        } else if (f.text == FieldText::alwaysNull) {
            out += QLatin1String("null");
        } else {
            appendText(out, fieldValue(f, record));
        }
    });
    out += QLatin1Char(')');
}

template <Record R> struct ValueText<R> {
    static void append(QString &out, const R &record) { appendRecordText(out, record); }
};

template <Record R> QString toString(const R &record)
{
    return textOf(record);
}

// ---- Equality and hash

template <Record R> bool recordEquals(const R &a, const R &b)
{
    if (&a == &b) {
        return true;
    }
    return allFields<R>([&](const auto &f) { return valueEquals(fieldValue(f, a), fieldValue(f, b)); });
}

template <Record R> bool operator==(const R &a, const R &b)
{
    return recordEquals(a, b);
}

// The class identity: two records of different classes start from different inputs.
template <Record R> std::size_t classIdentityHash()
{
    static const std::size_t identity = hashText(R::typeName);
    return identity;
}

template <Record R> std::size_t hashValue(const R &record)
{
    std::size_t hash = classIdentityHash<R>();
    forEachField<R>([&](const auto &f, auto) { hash = combineHash(hash, hashOf(fieldValue(f, record))); });
    return hash;
}

template <Record R> std::size_t qHash(const R &record, std::size_t seed = 0)
{
    return hashValue(record) ^ seed;
}

// Copy-with: a copy of `record` with `change` applied to it; the original is untouched.
//   const auto renamed = copyWith(tag, [](Tag &t) { t.name = "Home"; });
template <Record R, typename Change> R copyWith(const R &record, Change &&change)
{
    R copy = record;
    std::invoke(std::forward<Change>(change), copy);
    return copy;
}

} // namespace quellory

template <quellory::Record R> struct std::hash<R> {
    std::size_t operator()(const R &record) const { return quellory::hashValue(record); }
};
