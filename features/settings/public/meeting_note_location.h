#pragma once

// Where notes made from calendar events are filed: the choices (the Inbox, then every area and
// project of the tree), the stored key read back into one of them, and the settings row that changes
// it.

#include "core/items/organisation/organisation_data.h"
#include "ui/actions/task_action_seams.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// The area or the project; both absent is the Inbox.
using EventNoteDestination = TaskLocation;

// "project:" + id when a project is given, else "inbox" without an area, else "area:" + id.
QString eventNoteDestinationKey(const EventNoteDestination &destination);
// The reverse of eventNoteDestinationKey; none for any other text.
std::optional<EventNoteDestination> parseEventNoteDestination(const QString &key);

struct EventNoteDestinationOption {
    EventNoteDestination destination;
    QString label;
    int depth = 0; // 0 the Inbox and areas, 1 projects, 2 sub-projects
    std::optional<QString> areaIcon;
    friend bool operator==(const EventNoteDestinationOption &, const EventNoteDestinationOption &) = default;
};

// The Inbox, then each area, its projects and each project's sub-projects in tree order.
std::vector<EventNoteDestinationOption> eventNoteDestinationOptions(const AreaWithProjectsList &areas);
// The stored key's destination when it is among the options, else the Inbox.
EventNoteDestination resolvedEventNoteDestination(const QString &key,
                                                  const std::vector<EventNoteDestinationOption> &options);

// Only the Inbox while the areas are not loaded.
extern const Provider<std::vector<EventNoteDestinationOption>> eventNoteDestinationOptionsProvider;
extern const Provider<EventNoteDestination> resolvedEventNoteDestinationProvider;

// The "Save location" row: nothing while the areas load, a plain "Inbox" when they failed, else a
// drop-down of the options that names the resolved one.
class MeetingNoteLocationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)

public:
    MeetingNoteLocationModel(ProviderContainer &providers, QObject *parent = nullptr);
    ~MeetingNoteLocationModel() override;

    // "loading", "failed" or "ready".
    QString state() const;
    QString label() const;
    // Opens the drop-down at `anchor` (window coordinates).
    Q_INVOKABLE void choose(QRectF anchor);

signals:
    void changed();

private:
    static QCoro::Task<> chooseIn(QPointer<MeetingNoteLocationModel> self, QRectF anchor);
    void apply(const QString &key);

    ProviderContainer &m_providers;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
