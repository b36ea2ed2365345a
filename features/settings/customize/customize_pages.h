#pragma once

// "Customize bottom bar" ("/settings/bottom-bar") and "Customize quick add" ("/settings/quick-add"):
// the rows they list and what each control does. They keep no data of their own: the bar's order is
// BottomBarConfig's and the hidden composer buttons QuickAddAttributes'.

#include "core/types/enums.h"
#include "features/preferences/public/bottom_bar_config.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class ProviderContainer;

// What the customize pages need of the window.
struct CustomizePageSeams {
    // A destructive confirmation with the confirm label "Reset": (title, message); true when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message)> confirmReset;
    std::function<void()> haptic;
    std::function<void(const QString &)> go;
};

// The destinations that cannot be opened now: the journal while the daily note is off.
std::vector<NavDestinationId> unavailableNavDestinations(bool dailyNoteEnabled);

// One row of the bottom-bar page.
struct BottomBarRow {
    NavDestinationId destination = NavDestinationId::today;
    QString label;
    QString description;
    bool active = true;
    bool enabled = true; // the row's button (remove, pin) or, for an available row, its tap
    QString tooltip;
};

struct BottomBarPageRows {
    QString pinnedText; // "3 / 5 pinned"
    std::vector<BottomBarRow> pinned;
    std::vector<BottomBarRow> padded;
    std::vector<BottomBarRow> available; // none: the "AVAILABLE" group is left out
};

// The page's rows for the configured order, the unavailable destinations and the padded slots.
BottomBarPageRows bottomBarPageRows(const BottomBarOrder &order, const std::vector<NavDestinationId> &unavailable,
                                    const BottomBarOrder &padded);

// Where a dragged pinned row lands, as the list reports it: counted while the row is still in place,
// so a drop below the row's old place is one more than the slot it ends in. `draggedCentre` is the
// row's centre in the list, `rowHeight` the distance between rows.
int reorderDropIndex(int oldIndex, double draggedCentre, double rowHeight, int count);

// What both pages share: back to "/settings", and "Reset to defaults", which asks first (the confirm
// label "Reset", destructive) and only then, after haptic feedback, starts the reset.
class CustomizePageModel : public QObject {
    Q_OBJECT

public:
    ~CustomizePageModel() override;

    Q_INVOKABLE void requestReset();
    Q_INVOKABLE void back();

    QCoro::Task<> resetAfterConfirming();

signals:
    void changed();

protected:
    using Reset = QCoro::Task<> (*)(ProviderContainer *);

    CustomizePageModel(ProviderContainer &container, CustomizePageSeams seams, QString resetTitle,
                       QString resetMessage, Reset reset, QObject *parent);

    ProviderContainer &m_container;
    CustomizePageSeams m_seams;
    // The page's subscriptions; released first when the page goes.
    std::vector<std::shared_ptr<void>> m_watches;

private:
    QString m_resetTitle;
    QString m_resetMessage;
    Reset m_reset;
};

class BottomBarSettingsModel : public quellory::CustomizePageModel {
    Q_OBJECT
    Q_PROPERTY(QString pinnedText READ pinnedText NOTIFY changed)
    // Maps of "key" ("enabled-<word>"), "destination" (the stored word), "label", "description",
    // "icon" (glyph text), "active", "enabled", "tooltip".
    Q_PROPERTY(QVariantList pinned READ pinned NOTIFY changed)
    Q_PROPERTY(QVariantList padded READ padded NOTIFY changed)
    Q_PROPERTY(QVariantList available READ available NOTIFY changed)

public:
    BottomBarSettingsModel(ProviderContainer &container, CustomizePageSeams seams, QObject *parent = nullptr);

    QString pinnedText() const { return m_rows.pinnedText; }
    QVariantList pinned() const { return m_pinned; }
    QVariantList padded() const { return m_padded; }
    QVariantList available() const { return m_available; }

    // Remove, pin and add: haptic feedback, then BottomBarConfig.toggle of the destination.
    Q_INVOKABLE void toggle(const QString &destination);
    // A drop of the pinned row at `oldIndex`, `dropIndex` counted while the row is still in place.
    Q_INVOKABLE void reorder(int oldIndex, int dropIndex);
    // The drop of the pinned row at `oldIndex` whose centre was let go at `draggedCentre`.
    Q_INVOKABLE void drop(int oldIndex, double draggedCentre, double rowHeight);

private:
    void rebuild();

    BottomBarPageRows m_rows;
    QVariantList m_pinned;
    QVariantList m_padded;
    QVariantList m_available;
};

class QuickAddSettingsModel : public quellory::CustomizePageModel {
    Q_OBJECT
    // Maps of "attribute" (the stored word), "title", "description", "icon" (glyph text) and "shown".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    QuickAddSettingsModel(ProviderContainer &container, CustomizePageSeams seams, QObject *parent = nullptr);

    QVariantList rows() const { return m_rows; }

    // Haptic feedback, then QuickAddAttributes.toggle: a hidden button shows again, a shown one hides.
    Q_INVOKABLE void toggle(const QString &attribute);

private:
    void rebuild();

    QVariantList m_rows;
};

} // namespace quellory
