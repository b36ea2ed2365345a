/*
 * Generates values by recursion over types. value() picks a branch at compile time, its record
 * branch goes to record(), and that fills the fields through fieldValue(), which calls value()
 * again for the type of the field. Every draw comes from the one engine, so the seed and the order
 * of calls together decide the result, and one extra draw shifts all that follows.
 */
#pragma once

// Random records for property tests, generated from the field tables: every field gets a random
// value of its kind (optional fields are sometimes empty, lists hold 0-3 elements). Fields with a
// JSON codec of their own get a value that the codec can carry (passed through it once).

#include "core/model/record_json.h"

#include <QSet>
#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace quellory::testing {

class RecordRandom {
public:
    explicit RecordRandom(std::uint64_t seed) : m_engine(seed) {}

    // The branches are tested in order, and a type that fits none of them stops the build.
    template <typename T> T value()
    {
        if constexpr (isOptional<T>) {
            // Empty one time in four; otherwise the contained type is generated.
            return chance(4) ? T{} : T{value<ValueOf<T>>()};
        } else if constexpr (isSharedRecord<T>) {
            // Never null: a shared record always points to a freshly generated element.
            return std::make_shared<const typename detail::SharedTraits<T>::Element>(
                value<typename detail::SharedTraits<T>::Element>());
        } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, SharedText> ||
                             std::is_same_v<T, PackedText>) {
            return T(text());
        } else if constexpr (std::is_same_v<T, bool>) {
            return chance(2);
        } else if constexpr (std::is_integral_v<T>) {
            // One draw in ten spans plus or minus 2^53, the range in which a double holds every
            // integer exactly; the others stay small.
            return chance(10) ? T(between(-(1LL << 53), 1LL << 53)) : T(between(-1000, 1000));
        } else if constexpr (std::is_floating_point_v<T>) {
            return real();
        } else if constexpr (std::is_enum_v<T>) {
            // between() includes its upper end, hence the count minus one.
            return enumValues<T>()[std::size_t(between(0, qint64(enumCount<T>()) - 1))];
        } else if constexpr (std::is_same_v<T, DateTime>) {
            // 1970 to about 2096, microseconds included; UTC or local.
            return DateTime::fromMicrosecondsSinceEpoch(between(0, 4'000'000'000'000'000LL), chance(2));
        } else if constexpr (std::is_same_v<T, Json>) {
            return openMap(2);
        } else if constexpr (Record<T>) {
            return record<T>();
        } else if constexpr (isList<T> || isSet<T>) {
            using Element =
                typename std::conditional_t<isList<T>, detail::ListTraits<T>, detail::SetTraits<T>>::Element;
            T result;
            for (qint64 n = between(0, 3); n > 0; --n) {
                // For a set, a repeated element is dropped, so the result can hold fewer elements
                // than were drawn.
                result.insert(result.end(), value<Element>());
            }
            return result;
        } else if constexpr (isMap<T>) {
            T result;
            for (qint64 n = between(0, 3); n > 0; --n) {
                result.insert(text(), value<typename detail::MapTraits<T>::Mapped>());
            }
            return result;
        } else {
            // The condition depends on T, so it fails only when this branch is really
            // instantiated.
            static_assert(sizeof(T) == 0, "no random value for this field type");
        }
    }

    template <Record R> R record()
    {
        R result{};
        forEachField<R>([&](const auto &f, auto) { quellory::setField(f, result, fieldValue(f)); });
        return result;
    }

    // A value for one field, carried through the field's own codec when it has one.
    template <typename F> typename F::Member fieldValue(const F &f)
    {
        auto fresh = value<typename F::Member>();
        if (f.reader) {
            if constexpr (isOptional<typename F::Member>) {
                if (fresh) {
                    // The codec works on the contained value, so an empty optional skips it. The
                    // result of the reader is assigned as it is.
                    fresh = f.reader(f.writer(*fresh));
                }
            } else {
                // Dereferenced without a test, so the reader has to accept whatever its own writer
                // produced.
                fresh = *f.reader(f.writer(fresh));
            }
        }
        return fresh;
    }

    // True once in oneIn draws on average: chance(4) draws 0 to 3 and tests for 0. oneIn must be
    // at least 1.
    bool chance(int oneIn) { return between(0, oneIn - 1) == 0; }

    // Both ends are included, and low must not exceed high.
    qint64 between(qint64 low, qint64 high)
    {
        return std::uniform_int_distribution<qint64>(low, high)(m_engine);
    }

private:
    QString text()
    {
        // Separators, non-ASCII and a surrogate pair: text prints and travels as it stands.
        static const QString fragments[] = {
            "a", "Work", ", ", ")", "é", "€", QString::fromUtf8("\xF0\x9F\x98\x80"), " ", "0", "\""};
        QString result;
        for (qint64 n = between(0, 4); n > 0; --n) {
            result += fragments[between(0, std::size(fragments) - 1)];
        }
        return result;
    }

    double real()
    {
        // Cases 4 and 5 both reach the default, so a third of the values come from the continuous
        // range.
        switch (between(0, 5)) {
        case 0:
            return double(between(-100, 100)); // whole values
        case 1:
            // Equal to 0.0 but with different bits, which tests that equality and hash agree on
            // it.
            return -0.0;
        case 2:
            // Whole values beyond the range of qint64, which ends near 9.2e18.
            return 1e21 * double(between(1, 9));
        case 3:
            return 1e-7 * double(between(1, 9));
        default:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(m_engine);
        }
    }

    // Depth limits the nesting: openMap(2) draws its values with openValue(1), which may nest once
    // more, and below that depth is 0 or less and only scalars are drawn.
    Json openMap(int depth)
    {
        Json object = Json::object();
        for (qint64 n = between(0, 3); n > 0; --n) {
            // A key drawn twice overwrites the earlier value, so the object may end up smaller
            // than n.
            object[text().toStdString()] = openValue(depth - 1);
        }
        return object;
    }

    Json openValue(int depth)
    {
        // Cases 4 and 5 are the nested ones; leaving them out at depth 0 and below is what ends
        // the recursion.
        switch (between(0, depth > 0 ? 5 : 3)) {
        case 0:
            return Json(between(-50, 50));
        case 1:
            return Json(real());
        case 2:
            return Json(text().toStdString());
        case 3:
            return Json(nullptr);
        case 4:
            return Json::array({openValue(depth - 1), openValue(depth - 1)});
        default:
            return openMap(depth - 1);
        }
    }

    std::mt19937_64 m_engine;
};

} // namespace quellory::testing
