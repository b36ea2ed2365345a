/*
 * Turns a notice's optional start and end into one line of local-time text and holds the values
 * the banner binds to. A new notice emits noticeChanged; a new width or inset emits
 * metricsChanged, on which the row height and its offsets are read again. Dismissing only emits a
 * signal and leaves the stored text as it is.
 */
#include "ui/widgets/notice_banner.h"

#include "core/time/date_labels.h"
#include "ui/theme/layout_tokens.h"

#include <cmath>

namespace quellory {

namespace {

QString dateAndTime(const DateTime &local)
{
    return formatWeekdayDate(local) + QStringLiteral(", ") + formatClockTime(local);
}

bool sameDay(const DateTime &a, const DateTime &b)
{
    return a.year() == b.year() && a.month() == b.month() && a.day() == b.day();
}

} // namespace

std::optional<QString> formatNoticeWindow(const std::optional<DateTime> &start,
                                          const std::optional<DateTime> &end)
{
    // Both ends become local before the days are compared: 23:30 and 00:30 UTC fall on two dates,
    // but at UTC+1 they are 00:30 and 01:30 of one day and share a single date.
    const std::optional<DateTime> from = start ? std::optional(start->toLocal()) : std::nullopt;
    const std::optional<DateTime> until = end ? std::optional(end->toLocal()) : std::nullopt;
    if (!from && !until)
        return std::nullopt;
    if (!until)
        return QStringLiteral("From ") + dateAndTime(*from);
    if (!from)
        return QStringLiteral("Until ") + dateAndTime(*until);
    if (sameDay(*from, *until))
        return formatWeekdayDate(*from) + QStringLiteral(", ") + formatTimeRange(*from, *until);
    return dateAndTime(*from) + QStringLiteral(" - ") + dateAndTime(*until);
}

NoticeBannerModel::NoticeBannerModel(QObject *parent) : QObject(parent) {}

void NoticeBannerModel::setNotice(QString message, std::optional<DateTime> start, std::optional<DateTime> end)
{
    m_message = std::move(message);
    m_windowText = formatNoticeWindow(start, end).value_or(QString());
    emit noticeChanged();
}

void NoticeBannerModel::setWindowWidth(double width)
{
    // The width starts as NaN, which never equals itself; without the first test, setting NaN
    // again would emit each time.
    const bool same = (std::isnan(width) && std::isnan(m_windowWidth)) || width == m_windowWidth;
    if (same)
        return;
    m_windowWidth = width;
    emit metricsChanged();
}

void NoticeBannerModel::setTopInset(double inset)
{
    if (inset == m_topInset)
        return;
    m_topInset = inset;
    emit metricsChanged();
}

// At a height of 44 the icon offset is 13, the text offset 12 and the right padding 3.
int NoticeBannerModel::rowHeight() const
{
    return platformRowHeight(m_windowWidth);
}

void NoticeBannerModel::dismiss()
{
    emit dismissed();
}

} // namespace quellory
