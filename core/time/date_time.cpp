/*
 * Keeps a date-time as a count of microseconds and derives its calendar fields through the UTC
 * offset stored when the value was made. The factories end in make, which checks the range and
 * looks up the device zone's offset for local values. Fields travel the other way through
 * naiveMicroseconds and, for local ones, instantOfWallClock, which settles times that the clocks
 * skip or repeat. Zone offsets come from offsetSecondsAt and its per-thread cache, while the
 * device zone itself is shared by the whole process. ISO text is read by one template for both
 * UTF-16 and byte strings and then built through the same factories.
 */
#include "core/time/date_time.h"

#include "core/time/civil.h"
#include "core/time/locked_value.h"

#include <QHashFunctions>

#include <limits>
#include <mutex>
#include <optional>
#include <vector>

namespace quellory {

namespace {

// +/-100,000,000 days, the range of Dart's DateTime.
constexpr std::int64_t kMaxMicroseconds = 8'640'000'000'000'000'000LL;
constexpr std::int64_t kMicrosecondsPerDay = civil::kMicrosecondsPerDay;

// The system zone is read once, on first use; after that the value changes through
// setDeviceTimeZone.
LockedValue<QTimeZone> &deviceZone()
{
    static LockedValue<QTimeZone> zone(QTimeZone::systemTimeZone());
    return zone;
}

// Takes 128 bits so that a sum too large for 64 bits can be tested before it is narrowed. Both
// limits are inclusive. They lie more than six million days inside the 64-bit range, so shifting
// an accepted value by a day or a zone offset cannot overflow.
bool inRange(__int128 microseconds)
{
    return microseconds >= -kMaxMicroseconds && microseconds <= kMaxMicroseconds;
}

std::int64_t checkedInstant(__int128 microseconds)
{
    if (!inRange(microseconds))
        throw std::out_of_range("DateTime is outside the supported range");
    return static_cast<std::int64_t>(microseconds);
}

// The fields read as if they were UTC, rolled over Dart-style. Wide enough for any int fields.
__int128 naiveMicroseconds(const DateFields &f)
{
    // Counting months from year 0 rolls the month into the year. Month 13 of 2024 gives 24288 + 12
    // = 24300, which is year 2025, month 1; month 0 gives 24287, which is year 2023, month 12.
    const std::int64_t totalMonths = std::int64_t(f.year) * 12 + (std::int64_t(f.month) - 1);
    const std::int64_t year = civil::floorDiv(totalMonths, 12);
    const int month = int(civil::floorMod(totalMonths, 12)) + 1;
    // The day is added as a distance from the first of the month, so day 0 or day 32 lands in the
    // neighbouring month without a look at month lengths.
    const __int128 days = __int128(civil::daysFromCivil(year, month, 1)) + (std::int64_t(f.day) - 1);
    // A year near the int limit is some 7.8e11 days, or about 6.8e22 microseconds, so the product
    // needs 128 bits.
    return days * kMicrosecondsPerDay + __int128(f.hour) * 3'600'000'000LL +
           __int128(f.minute) * 60'000'000LL + __int128(f.second) * 1'000'000LL +
           __int128(f.millisecond) * 1'000LL + f.microsecond;
}

// A zone's offset holds from one of its transitions to the next. The spans around the instants
// looked up last are kept per thread, so the many nearby instants of a list of dates skip the zone
// database: it answers a few microseconds per question.
struct OffsetSpan {
    QTimeZone zone;
    std::int64_t fromMs = 0; // inclusive
    std::int64_t toMs = 0;   // exclusive
    // Seconds east of UTC.
    int offset = 0;
};

// Holds up to kKept spans and then overwrites them in turn, oldest first. Each span carries its
// zone, so a change of device zone needs no flush. There is no lock: offsetSecondsAt gives each
// thread its own object.
class OffsetSpans {
public:
    std::optional<int> find(const QTimeZone &zone, std::int64_t milliseconds) const
    {
        for (const OffsetSpan &span : m_spans) {
            // The integer tests come first, so zones are compared just for spans that cover the
            // instant.
            if (milliseconds >= span.fromMs && milliseconds < span.toMs && span.zone == zone)
                return span.offset;
        }
        return std::nullopt;
    }

    int lookUp(const QTimeZone &zone, std::int64_t milliseconds)
    {
        // previousTransition looks strictly before its argument, so it is asked one millisecond
        // later; a transition exactly at the instant then counts as the start of the span.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
        const int offset = zone.offsetFromUtc(at);
        // The last transition at or before the instant, and the first after it.
        const QTimeZone::OffsetData before = zone.previousTransition(at.addMSecs(1));
        const QTimeZone::OffsetData after = zone.nextTransition(at);
        // An invalid transition means the zone has none on that side, and the span is left open
        // there.
        OffsetSpan span{zone, before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch() : kNoLimitBefore,
                        after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() : kNoLimitAfter, offset};
        // Kept only when the zone's own account of the span agrees with its offset.
        if (span.fromMs <= milliseconds && milliseconds < span.toMs &&
            (!before.atUtc.isValid() || before.offsetFromUtc == offset)) {
            // The offset is returned whether or not the span is kept, so a refused span costs a
            // repeated lookup and not a wrong answer.
            if (m_spans.size() < kKept)
                m_spans.push_back(std::move(span));
            else
                m_spans[m_next++ % kKept] = std::move(span);
        }
        return offset;
    }

private:
    static constexpr std::size_t kKept = 8;
    static constexpr std::int64_t kNoLimitBefore = std::numeric_limits<std::int64_t>::min();
    static constexpr std::int64_t kNoLimitAfter = std::numeric_limits<std::int64_t>::max();
    std::vector<OffsetSpan> m_spans;
    // Counts replacements once the list is full; modulo kKept it names the oldest span.
    std::size_t m_next = 0;
};

int offsetSecondsAt(const QTimeZone &zone, std::int64_t microseconds)
{
    static const QTimeZone utc = QTimeZone::utc();
    if (zone == utc)
        return 0;
    // Rounds down, so an instant just before a transition stays before it: -1 microsecond becomes
    // millisecond -1, where plain division would give 0.
    const auto milliseconds = civil::floorDiv(microseconds, 1000);
    thread_local OffsetSpans spans;
    if (const std::optional<int> known = spans.find(zone, milliseconds))
        return *known;
    return spans.lookUp(zone, milliseconds);
}

QString padded(std::int64_t value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString fourDigits(int year)
{
    // The sign is taken off before padding and put back in front, so year -44 prints as "-0044".
    // Widening first keeps abs defined for the smallest int.
    const QString digits = padded(std::abs(std::int64_t(year)), 4);
    return year < 0 ? QLatin1Char('-') + digits : digits;
}

// Years beyond four digits print with a sign and at least six digits, as ISO-8601 extended years.
QString isoYear(int year)
{
    if (year >= -9999 && year <= 9999)
        return fourDigits(year);
    // Year 12024 prints as "+012024", a form that IsoReader reads back with its six-digit attempt.
    return (year < 0 ? QLatin1Char('-') : QLatin1Char('+')) + padded(std::abs(std::int64_t(year)), 6);
}

QString fractionDigits(const DateFields &f)
{
    // Gives three digits, or six when there are microseconds: 5 ms and 40 us print as "005040".
    QString text = padded(f.millisecond, 3);
    if (f.microsecond != 0)
        text += padded(f.microsecond, 3);
    return text;
}

// ---- ISO-8601 reader ----

enum class ParseFailure { none, format, range };

// Reads text it does not own and that need not end in a null, since isDigit and isChar check the
// index against the size. Char is the code unit, char16_t or char; the grammar itself is plain
// ASCII.
template <typename Char> class IsoReader {
public:
    IsoReader(const Char *text, std::size_t size) : m_text(text), m_size(size) {}

    // The grammar's only ambiguity is the year's length in the basic form (20240309): try 6, 5, 4
    // digits in turn, as a backtracking matcher would.
    std::optional<DateTime> read(ParseFailure &failure)
    {
        // Failure starts as format, and build changes it to range when the fields are valid but
        // the instant is not representable.
        failure = ParseFailure::format;
        for (int yearDigits = 6; yearDigits >= 4; --yearDigits) {
            // Each attempt starts over with fresh fields. For "20240309", six digits leave "09"
            // for the month and nothing for the day, five leave "30" and a lone "9", and four give
            // 2024, 03, 09.
            m_pos = 0;
            Parsed parsed;
            if (readAll(yearDigits, parsed))
                return build(parsed, failure);
        }
        return std::nullopt;
    }

private:
    struct Parsed {
        DateFields fields;
        bool hasZone = false;
        int offsetMinutes = 0; // east of UTC
        int offsetHour = 0;
        int offsetMinute = 0;
    };

    bool isDigit(std::size_t i) const { return i < m_size && m_text[i] >= '0' && m_text[i] <= '9'; }
    bool isChar(std::size_t i, char c) const { return i < m_size && m_text[i] == Char(c); }
    bool atEnd() const { return m_pos == m_size; }

    // Reads exactly the given count of digits. On failure neither the position nor out changes,
    // which lets optional groups be tried without backing up.
    bool number(int digits, int &out)
    {
        int value = 0;
        for (int k = 0; k < digits; ++k) {
            if (!isDigit(m_pos + k))
                return false;
            value = value * 10 + int(m_text[m_pos + k] - '0');
        }
        m_pos += digits;
        out = value;
        return true;
    }

    // ":?\d\d" as an optional group.
    bool optionalColonPair(int &out)
    {
        // The colon is consumed just when two digits follow it. Otherwise it stays in place and
        // the caller's later checks refuse it.
        if (isChar(m_pos, ':') && isDigit(m_pos + 1) && isDigit(m_pos + 2)) {
            ++m_pos;
            return number(2, out);
        }
        return number(2, out);
    }

    bool readAll(int yearDigits, Parsed &p)
    {
        int sign = 1;
        if (isChar(m_pos, '+') || isChar(m_pos, '-')) {
            sign = isChar(m_pos, '-') ? -1 : 1;
            ++m_pos;
        }
        DateFields &f = p.fields;
        if (!number(yearDigits, f.year))
            return false;
        f.year *= sign;
        // Each dash is optional by itself, which admits both the extended and the basic form.
        if (isChar(m_pos, '-'))
            ++m_pos;
        if (!number(2, f.month))
            return false;
        if (isChar(m_pos, '-'))
            ++m_pos;
        if (!number(2, f.day))
            return false;
        if (atEnd())
            return true;
        if (!isChar(m_pos, 'T') && !isChar(m_pos, ' '))
            return false;
        ++m_pos;
        if (!number(2, f.hour))
            return false;
        // Seconds are tried only after minutes, and a fraction only after seconds. A missing group
        // is no error here, but whatever remains must then be a zone running to the end of the
        // text, so "07:5" is refused at its colon.
        if (optionalColonPair(f.minute) && optionalColonPair(f.second))
            readFraction(f);
        return readZone(p) && atEnd();
    }

    // Only the first six digits count; the rest are dropped.
    void readFraction(DateFields &f)
    {
        // A separator with no digit after it is left unread, and readZone then refuses the text.
        if (!(isChar(m_pos, '.') || isChar(m_pos, ',')) || !isDigit(m_pos + 1))
            return;
        ++m_pos;
        int micros = 0;
        // Runs six times even when digits run out, which scales short fractions: ".5" becomes
        // 500000, that is 500 ms and 0 us.
        for (int k = 0; k < 6; ++k) {
            micros *= 10;
            if (isDigit(m_pos))
                micros += int(m_text[m_pos++] - '0');
        }
        // Surplus digits must be skipped so that the zone designator comes next.
        while (isDigit(m_pos))
            ++m_pos;
        f.millisecond = micros / 1000;
        f.microsecond = micros % 1000;
    }

    bool readZone(Parsed &p)
    {
        if (atEnd())
            return true;
        if (isChar(m_pos, ' '))
            ++m_pos;
        if (isChar(m_pos, 'Z') || isChar(m_pos, 'z')) {
            ++m_pos;
            p.hasZone = true;
            return true;
        }
        if (!isChar(m_pos, '+') && !isChar(m_pos, '-'))
            return false;
        const int sign = isChar(m_pos, '-') ? -1 : 1;
        ++m_pos;
        if (!number(2, p.offsetHour))
            return false;
        // The result is ignored because the minutes may be absent, as in "+05"; stray characters
        // are caught by the end check in readAll.
        optionalColonPair(p.offsetMinute);
        p.hasZone = true;
        // "-05:30" gives -(5 * 60 + 30) = -330.
        p.offsetMinutes = sign * (p.offsetHour * 60 + p.offsetMinute);
        return true;
    }

    static bool fieldsInRange(const Parsed &p)
    {
        const DateFields &f = p.fields;
        // The month is tested before daysInMonth uses it. The time fields need no lower limit
        // because they are built from digits alone, while a month or day of "00" must be refused.
        return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= civil::daysInMonth(f.year, f.month) &&
               f.hour <= 23 && f.minute <= 59 && f.second <= 59 && p.offsetHour <= 23 && p.offsetMinute <= 59;
    }

    static std::optional<DateTime> build(const Parsed &p, ParseFailure &failure)
    {
        // Leaves failure at format, so 30 February is reported as an invalid format and not as out
        // of range.
        if (!fieldsInRange(p))
            return std::nullopt;
        // Catching here lets tryParse return an empty result for a year such as +999999 instead of
        // throwing.
        try {
            if (!p.hasZone)
                return DateTime::fromFields(p.fields, false);
            DateFields utcFields = p.fields;
            // Subtracting the offset turns the fields into UTC, and fromFields rolls over the
            // result: 01:00 on 9 March at +05:30 has minute -330, which is 19:30 UTC on 8 March.
            utcFields.minute -= p.offsetMinutes;
            return DateTime::fromFields(utcFields, true);
        } catch (const std::out_of_range &) {
            failure = ParseFailure::range;
            return std::nullopt;
        }
    }

    const Char *m_text;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

template <typename Char>
std::optional<DateTime> readIso(const Char *text, std::size_t size, ParseFailure &failure)
{
    IsoReader<Char> reader(text, size);
    auto result = reader.read(failure);
    // A successful read still has failure at its initial format value, so it is cleared here.
    if (result)
        failure = ParseFailure::none;
    return result;
}

[[noreturn]] void throwParseError(ParseFailure failure, const QString &text)
{
    const char *reason = failure == ParseFailure::range ? "Time out of range: " : "Invalid date format: ";
    throw DateTimeParseError(reason + text.toStdString());
}

} // namespace

// ---- construction ----

DateTime DateTime::make(std::int64_t microseconds, bool isUtc)
{
    // Called for its exception; the returned value is the one passed in.
    checkedInstant(microseconds);
    if (isUtc)
        return DateTime(microseconds, true, 0);
    // The offset is looked up once and stored, so reading fields later needs no zone.
    return DateTime(microseconds, false, offsetSecondsAt(deviceTimeZone(), microseconds));
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         int microsecond)
{
    return fromFields({year, month, day, hour, minute, second, millisecond, microsecond}, false);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       int microsecond)
{
    return fromFields({year, month, day, hour, minute, second, millisecond, microsecond}, true);
}

DateTime DateTime::fromFields(const DateFields &fields, bool isUtc)
{
    if (isUtc)
        return make(checkedInstant(naiveMicroseconds(fields)), true);
    return make(instantOfWallClock(fields, deviceTimeZone()), false);
}

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc)
{
    return make(microseconds, isUtc);
}

DateTime DateTime::fromMillisecondsSinceEpoch(std::int64_t milliseconds, bool isUtc)
{
    // Widened before multiplying, since a large millisecond count times 1000 can overflow 64 bits
    // ahead of the range check.
    return make(checkedInstant(__int128(milliseconds) * 1000), isUtc);
}

DateTime DateTime::fromTimePoint(TimePoint timePoint, bool isUtc)
{
    return make(timePoint.time_since_epoch().count(), isUtc);
}

DateTime DateTime::fromQDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        throw std::invalid_argument("DateTime::fromQDateTime: invalid QDateTime");
    return fromMillisecondsSinceEpoch(dateTime.toMSecsSinceEpoch(), dateTime.timeSpec() == Qt::UTC);
}

DateTime DateTime::now(const Clock &clock)
{
    return fromTimePoint(clock.now(), false);
}

// ---- parsing ----

DateTime DateTime::parse(QStringView text)
{
    // Needs no initial value: the reader sets it before it looks at the text.
    ParseFailure failure;
    auto result = readIso(text.utf16(), std::size_t(text.size()), failure);
    if (!result)
        throwParseError(failure, text.toString());
    return *result;
}

DateTime DateTime::parse(std::string_view text)
{
    ParseFailure failure;
    auto result = readIso(text.data(), text.size(), failure);
    if (!result)
        throwParseError(failure, QString::fromUtf8(text.data(), qsizetype(text.size())));
    return *result;
}

std::optional<DateTime> DateTime::tryParse(QStringView text)
{
    ParseFailure failure;
    return readIso(text.utf16(), std::size_t(text.size()), failure);
}

std::optional<DateTime> DateTime::tryParse(std::string_view text)
{
    ParseFailure failure;
    return readIso(text.data(), text.size(), failure);
}

// ---- fields ----

std::int64_t DateTime::millisecondsSinceEpoch() const
{
    return m_microseconds / 1000; // toward zero, as Dart
}

DateFields DateTime::fields() const
{
    // Shifting the instant by the offset and splitting it as if it were UTC gives the local
    // fields. The offset is widened first, because 7200 seconds times 1,000,000 already exceeds an
    // int.
    return civil::fieldsOf(m_microseconds + std::int64_t(offsetFromUtcSeconds()) * 1'000'000);
}

int DateTime::weekday() const
{
    const auto days =
        civil::floorDiv(m_microseconds + std::int64_t(offsetFromUtcSeconds()) * 1'000'000, kMicrosecondsPerDay);
    return civil::weekdayOfDays(days);
}

DateTime DateTime::toUtc() const
{
    return isUtc() ? *this : DateTime(m_microseconds, true, 0);
}

DateTime DateTime::toLocal() const
{
    // A value that is already local is returned unchanged and keeps its stored offset, even if the
    // device zone has changed since.
    return isUtc() ? make(m_microseconds, false) : *this;
}

QDateTime DateTime::toQDateTime() const
{
    // Rounds down, so -1500 microseconds becomes -2 ms here, whereas millisecondsSinceEpoch gives
    // -1.
    const auto milliseconds = civil::floorDiv(m_microseconds, 1000);
    if (isUtc())
        return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
    return QDateTime::fromMSecsSinceEpoch(milliseconds, deviceTimeZone());
}

// ---- arithmetic ----

DateTime DateTime::add(Duration duration) const
{
    // make looks up the offset again, so 24 hours added to a local noon can show 13:00 once the
    // clocks have gone forward.
    return make(checkedInstant(__int128(m_microseconds) + duration.count()), isUtc());
}

DateTime DateTime::subtract(Duration duration) const
{
    return make(checkedInstant(__int128(m_microseconds) - duration.count()), isUtc());
}

DateTime DateTime::addDays(int days) const
{
    // Works on the wall-clock fields, so local noon stays noon across a clock change; fromFields
    // rolls the day into the right month.
    DateFields f = fields();
    f.day += days;
    return fromFields(f, isUtc());
}

DateTime DateTime::addMonths(int months) const
{
    DateFields f = fields();
    // 31 March 2024 minus one month gives 24288 + 2 - 1 = 24289, which is February 2024, and the
    // day is cut to 29. Without the cut, fromFields would roll 31 February over to 2 March.
    const std::int64_t totalMonths = std::int64_t(f.year) * 12 + (f.month - 1) + months;
    f.year = int(civil::floorDiv(totalMonths, 12));
    f.month = int(civil::floorMod(totalMonths, 12)) + 1;
    f.day = std::min(f.day, civil::daysInMonth(f.year, f.month));
    return fromFields(f, isUtc());
}

DateTime DateTime::startOfDay() const
{
    const DateFields f = fields();
    // The time fields left out take their default of 0. Where the clocks skip midnight, fromFields
    // moves the result forward by the gap.
    return fromFields({f.year, f.month, f.day}, isUtc());
}

Duration DateTime::difference(const DateTime &other) const
{
    return Duration(m_microseconds - other.m_microseconds);
}

int DateTime::compareTo(const DateTime &other) const
{
    return m_microseconds < other.m_microseconds ? -1 : (m_microseconds > other.m_microseconds ? 1 : 0);
}

// ---- text ----

QString DateTime::toString() const
{
    const DateFields f = fields();
    return QStringLiteral("%1-%2-%3 %4:%5:%6.%7%8")
        .arg(fourDigits(f.year), padded(f.month, 2), padded(f.day, 2), padded(f.hour, 2), padded(f.minute, 2),
             padded(f.second, 2), fractionDigits(f), isUtc() ? QStringLiteral("Z") : QString());
}

QString DateTime::toIso8601String() const
{
    const DateFields f = fields();
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7%8")
        .arg(isoYear(f.year), padded(f.month, 2), padded(f.day, 2), padded(f.hour, 2), padded(f.minute, 2),
             padded(f.second, 2), fractionDigits(f), isUtc() ? QStringLiteral("Z") : QString());
}

size_t qHash(const DateTime &value, size_t seed) noexcept
{
    return ::qHash(qint64(value.microsecondsSinceEpoch()), seed);
}

// ---- zones ----

QTimeZone deviceTimeZone()
{
    return deviceZone().get();
}

void setDeviceTimeZone(const QTimeZone &zone)
{
    deviceZone().set(zone);
}

// The previous zone is saved in the initializer, before the body replaces it. Nested overrides
// must end in reverse order, as scopes do, or a wrong zone is restored.
DeviceTimeZoneOverride::DeviceTimeZoneOverride(const QTimeZone &zone) : m_previous(deviceTimeZone())
{
    setDeviceTimeZone(zone);
}

DeviceTimeZoneOverride::DeviceTimeZoneOverride(const char *ianaId) : DeviceTimeZoneOverride(QTimeZone(ianaId))
{
}

DeviceTimeZoneOverride::~DeviceTimeZoneOverride()
{
    setDeviceTimeZone(m_previous);
}

DateFields wallClockFieldsIn(const QTimeZone &zone, std::int64_t microsecondsSinceEpoch)
{
    return civil::fieldsOf(microsecondsSinceEpoch +
                           std::int64_t(offsetSecondsAt(zone, microsecondsSinceEpoch)) * 1'000'000);
}

// Reads the offsets a day before and a day after the wall time; a candidate instant is valid when
// the zone's offset there is the one it was made with. Two valid candidates mean the wall time occurs
// twice (take the earlier); none means it falls into a gap, which the earlier offset pushes forward.
std::int64_t instantOfWallClock(const DateFields &fields, const QTimeZone &zone)
{
    const __int128 naive = naiveMicroseconds(fields);
    if (!inRange(naive))
        throw std::out_of_range("DateTime is outside the supported range");
    const auto wall = static_cast<std::int64_t>(naive);
    // The wall time is used as if it were an instant. The day on either side is wider than a
    // zone's distance from UTC, so the two lookups fall before and after a clock change near that
    // time.
    const int offsetBefore = offsetSecondsAt(zone, wall - kMicrosecondsPerDay);
    const int offsetAfter = offsetSecondsAt(zone, wall + kMicrosecondsPerDay);
    const auto candidate = [&](int offset) { return wall - std::int64_t(offset) * 1'000'000; };
    // The usual case: no change of offset nearby, so a single candidate is enough.
    if (offsetBefore == offsetAfter)
        return checkedInstant(candidate(offsetBefore));

    // The larger offset gives the earlier instant. With offsets of -4 h and then -5 h, a repeated
    // 1:30 has the candidates 5:30 and 6:30 UTC; both are valid and 5:30 is taken.
    const std::int64_t early = candidate(std::max(offsetBefore, offsetAfter));
    const std::int64_t late = candidate(std::min(offsetBefore, offsetAfter));
    const bool earlyValid = offsetSecondsAt(zone, early) == std::max(offsetBefore, offsetAfter);
    const bool lateValid = offsetSecondsAt(zone, late) == std::min(offsetBefore, offsetAfter);
    if (earlyValid)
        return checkedInstant(early);
    if (lateValid)
        return checkedInstant(late);
    // With -5 h before and -4 h after, a skipped 2:30 has the candidates 6:30 and 7:30 UTC, and
    // neither matches its own offset. The earlier offset gives 7:30 UTC, which the clock shows as
    // 3:30.
    return checkedInstant(candidate(offsetBefore));
}

DateTime wallClockInstant(QDate day, QTime time, const QTimeZone &zone)
{
    const DateFields fields{day.year(),    day.month(),   day.day(),  time.hour(),
                            time.minute(), time.second(), time.msec()};
    // The zone serves to find the instant; the returned value shows its fields in the device zone.
    return DateTime::fromMicrosecondsSinceEpoch(instantOfWallClock(fields, zone), false);
}

} // namespace quellory
