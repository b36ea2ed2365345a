/*
 * Opens a date or time dialog on the window's surfaces and suspends until it closes, then gives
 * the caller a checked value or nothing. Results come back as text, so both functions parse and
 * validate them. The time dialog also works on a live model whose steps rewrite one stored time
 * and emit one shared change signal.
 */
#include "ui/pickers/picker_dialogs.h"
#include "platform/ui/overlay_stack.h"

#include "core/time/date_labels.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

const QString kIsoDate = QStringLiteral("yyyy-MM-dd");

} // namespace

QCoro::Task<std::optional<QDate>> showDateDialog(QPointer<Surfaces> surfaces, DateDialogRange range)
{
    if (!surfaces)
        co_return std::nullopt;
    const QVariantMap content{{QStringLiteral("initial"), range.initial.toString(kIsoDate)},
                              {QStringLiteral("first"), range.first.toString(kIsoDate)},
                              {QStringLiteral("last"), range.last.toString(kIsoDate)}};
    SharedFuture<OverlayResult> closing =
        surfaces->showAppDialog(SurfaceContent{QString::fromLatin1(kDateDialogComponent), content});
    const OverlayResult result = co_await closing.task();
    if (!result)
        co_return std::nullopt;
    const QDate day = QDate::fromString(result->toString(), kIsoDate);
    // The dialog keeps to its bounds; a value from elsewhere is held to them too.
    if (!day.isValid() || day < range.first || day > range.last)
        co_return std::nullopt;
    co_return day;
}

QCoro::Task<std::optional<QTime>> showTimeDialog(QPointer<Surfaces> surfaces, QTime initial, QString helpText)
{
    if (!surfaces)
        co_return std::nullopt;
    QPointer<TimeDialogModel> model = new TimeDialogModel(initial, uses24HourClock(), surfaces);
    const QVariantMap content{{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject *>(model.data()))},
                              {QStringLiteral("helpText"), helpText}};
    SharedFuture<OverlayResult> closing =
        surfaces->showAppDialog(SurfaceContent{QString::fromLatin1(kTimeDialogComponent), content});
    QPointer<OverlayStack> stack = surfaces->stack();
    // Read before the await, because another overlay may be on top by the time this dialog closes.
    const int overlayId = stack ? stack->topId() : 0;
    const OverlayResult result = co_await closing.task();
    // Comes ahead of the result check so that a dismissed dialog's model is handed over too. The
    // pointer is null if the surfaces, its parent, have already deleted it.
    deleteAfterExit(stack, overlayId, model.data());
    if (!result)
        co_return std::nullopt;
    const QTime time = QTime::fromString(result->toString(), QStringLiteral("HH:mm"));
    if (!time.isValid())
        co_return std::nullopt;
    co_return time;
}

// Seconds are dropped and an invalid start becomes 9:00, so m_time starts out valid.
TimeDialogModel::TimeDialogModel(QTime initial, bool twentyFourHour, QObject *parent)
    : QObject(parent), m_time(initial.isValid() ? QTime(initial.hour(), initial.minute()) : QTime(9, 0)),
      m_twentyFourHour(twentyFourHour)
{
}

QString TimeDialogModel::hourText() const
{
    if (m_twentyFourHour)
        return QStringLiteral("%1").arg(m_time.hour(), 2, 10, QLatin1Char('0'));
    // 15 gives 3, while 0 and 12 both give 12.
    const int hour = m_time.hour() % 12;
    return QString::number(hour == 0 ? 12 : hour);
}

QString TimeDialogModel::minuteText() const
{
    return QStringLiteral("%1").arg(m_time.minute(), 2, 10, QLatin1Char('0'));
}

QString TimeDialogModel::periodText() const
{
    if (m_twentyFourHour)
        return {};
    return m_time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

void TimeDialogModel::stepHour(int delta)
{
    // A C++ remainder keeps the sign, so 24 is added before the second one: 1 - 3 = -2 becomes 22.
    const int hour = ((m_time.hour() + delta) % 24 + 24) % 24;
    m_time = QTime(hour, m_time.minute());
    emit changed();
}

void TimeDialogModel::stepMinute(int delta)
{
    // To the next (or previous) multiple of five, around the hour.
    const int minute = m_time.minute();
    // Only the sign of delta counts. From 7, forward gives 10 and back gives 5; from 5, back gives
    // 0. The wrap below turns 60 into 0 and -5 into 55, and the hour stays as it is.
    int next = delta > 0 ? (minute / 5 + 1) * 5 : ((minute + 4) / 5 - 1) * 5;
    next = (next % 60 + 60) % 60;
    m_time = QTime(m_time.hour(), next);
    emit changed();
}

void TimeDialogModel::togglePeriod()
{
    // The wrap makes this its own inverse: 9:30 becomes 21:30, and 21:30 becomes 9:30 again.
    stepHour(12);
}

} // namespace quellory
