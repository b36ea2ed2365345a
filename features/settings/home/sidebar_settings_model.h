#pragma once

// The page "Customize sidebar" ("/settings/sidebar"): four groups of sidebar items, each with a
// switch for whether it shows, and the reset back to how the sidebar ships (asked first).

#include "core/types/enums.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class ProviderContainer;

// An item's label and description on the page ("Tomorrow", "Tasks due tomorrow").
struct SidebarItemText {
    const char *label;
    const char *description;
};
SidebarItemText sidebarItemText(SidebarItem item);

struct SidebarSettingsGroup {
    const char *title;
    const char *subtitle;
    std::vector<SidebarItem> items;
};
// "VIEWS", "ORGANIZATION", "CONTENT", "CONNECTIONS", in the page's order.
const std::vector<SidebarSettingsGroup> &sidebarSettingsGroups();

inline constexpr auto kSidebarSettingsDescription =
    "Choose which items appear in your sidebar. Hidden items are still accessible via the \"More\" button.";

struct SidebarSettingsSeams {
    // "Reset the sidebar?" with its destructive "Reset": true only when confirmed.
    std::function<QCoro::Task<bool>()> confirmReset;
    std::function<void()> hapticFeedback;
    // The page's back control: the page it was opened from.
    std::function<void()> back;
};

class SidebarSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString description READ description CONSTANT)
    // [{title, subtitle, first, rows: [{item, label, description, visible}]}]
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)

public:
    SidebarSettingsModel(ProviderContainer &providers, SidebarSettingsSeams seams, QObject *parent = nullptr);
    ~SidebarSettingsModel() override;

    QString description() const { return QString::fromLatin1(kSidebarSettingsDescription); }
    QVariantList groups() const;

    // Flips the item's visibility by its stored name ("next7Days").
    Q_INVOKABLE void toggle(const QString &item);
    // Asks first; a cancelled question changes nothing.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void back();

signals:
    void changed();

private:
    static QCoro::Task<> resetAfterConfirming(SidebarSettingsModel *self, std::shared_ptr<bool> alive);

    ProviderContainer &m_providers;
    SidebarSettingsSeams m_seams;
    std::vector<std::shared_ptr<void>> m_watches;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellory
