#pragma once

// The Looking Back bar at the top of the Today list: today's memory as its headline and hero item's
// title, a first-run form on an installation that never showed it, the memory reported seen once
// the bar is more than half visible, and a tap that opens the memory sheet. A resume of the
// application asks the memory to refresh when stale.

#include "features/tasks/public/today_memory.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

namespace quellory {

inline constexpr auto kLookingBackFirstRunKey = "looking_back_first_run_done";

// Opens the memory sheet from the bar's place in the window. Seam: does nothing until the memory
// screens bind it.
using OpenMemorySheet = std::function<void(QRectF anchor)>;
extern const Provider<OpenMemorySheet> openMemorySheetProvider;

// The bar's line: the headline, then "  ·  " and the hero item's title when it is not blank.
QString lookingBackBarText(const Memory &memory);

class LookingBackBarModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // "looking-back-bar-<memory id>".
    Q_PROPERTY(QString barKey READ barKey NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    // The hero item's title, trimmed; empty when blank.
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY changed)
    Q_PROPERTY(QString spokenText READ spokenText NOTIFY changed)
    Q_PROPERTY(bool firstRun READ firstRun NOTIFY changed)

public:
    explicit LookingBackBarModel(ProviderContainer &container, QObject *parent = nullptr);
    ~LookingBackBarModel() override;

    bool shown() const { return m_memory.has_value(); }
    QString barKey() const;
    QString headline() const;
    QString heroTitle() const;
    QString spokenText() const;
    bool firstRun() const { return m_firstRun; }

    // After a frame of the bar in its first-run form: the installation has now seen it.
    Q_INVOKABLE void firstRunShown();
    // The fraction of the bar inside the list's viewport; above one half the memory counts as seen.
    Q_INVOKABLE void reportVisibleFraction(double fraction);
    Q_INVOKABLE void open(double x, double y, double width, double height);
    // The application came back to the foreground.
    void resumed();

signals:
    void changed();

private:
    void rebuild();
    static QCoro::Task<> checkFirstRun(QPointer<LookingBackBarModel> self, ProviderContainer *container);
    static QCoro::Task<> recordFirstRun(ProviderContainer *container);

    ProviderContainer &m_container;
    std::optional<Memory> m_memory;
    bool m_firstRun = false;
    bool m_firstRunRecorded = false;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
