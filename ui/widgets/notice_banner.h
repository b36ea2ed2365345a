#pragma once

// The strip across the top of the window that shows the service's current notice (maintenance,
// news) with the time window it applies to and a dismiss button. What the strip shows and its
// metrics come from here; the preferences subsystem fetches the notice and says what dismissing
// records.

#include "core/time/date_time.h"

#include <QObject>
#include <QString>

#include <limits>
#include <optional>

namespace quellory {

inline constexpr double kNoticeBannerIconSize = 18;

// The window a notice applies to, in local time: "From Fri, Mar 7, 09:00", "Until …", one date
// and a time range on the same day, or both dates and times across days; none without either end.
std::optional<QString> formatNoticeWindow(const std::optional<DateTime> &start,
                                          const std::optional<DateTime> &end);

class NoticeBannerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ message NOTIFY noticeChanged)
    // The time window, empty when the notice has neither start nor end.
    Q_PROPERTY(QString windowText READ windowText NOTIFY noticeChanged)
    // The window's top safe-area padding, absorbed by the banner.
    Q_PROPERTY(double topInset READ topInset WRITE setTopInset NOTIFY metricsChanged)
    // The window's width, which picks the platform row height.
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY metricsChanged)
    // The platform row height r (44 on compact windows, 28 otherwise) and the offsets that centre
    // the 18 px icon (e) and the text (g) on it.
    Q_PROPERTY(int rowHeight READ rowHeight NOTIFY metricsChanged)
    Q_PROPERTY(double iconOffset READ iconOffset NOTIFY metricsChanged)
    Q_PROPERTY(double textOffset READ textOffset NOTIFY metricsChanged)
    Q_PROPERTY(double rightPadding READ rightPadding NOTIFY metricsChanged)

public:
    explicit NoticeBannerModel(QObject *parent = nullptr);

    void setNotice(QString message, std::optional<DateTime> start, std::optional<DateTime> end);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);

    QString message() const { return m_message; }
    QString windowText() const { return m_windowText; }
    double topInset() const { return m_topInset; }
    void setTopInset(double inset);
    int rowHeight() const;
    double iconOffset() const { return (rowHeight() - kNoticeBannerIconSize) / 2; }
    double textOffset() const { return (rowHeight() - 20) / 2.0; }
    double rightPadding() const { return 16 - iconOffset(); }

    // The close button: the owner records the dismissal.
    Q_INVOKABLE void dismiss();

signals:
    void noticeChanged();
    void metricsChanged();
    void dismissed();

private:
    QString m_message;
    QString m_windowText;
    double m_topInset = 0;
    double m_windowWidth = std::numeric_limits<double>::quiet_NaN();
};

} // namespace quellory
