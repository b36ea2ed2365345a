#pragma once

// The memory sheet ("Looking back") opened from the Today list's bar: today's memory whole, with its
// tier, headline, sources, reflection feedback, a More menu to hide it or its date, and "View past
// moments". With no memory left (after a hide) it closes itself.

#include "features/knowledge/linked_item_name.h"
#include "features/knowledge/screen/memory_card.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

struct MemorySheetSeams {
    TitledMenu showMenu;
    // A confirmation that is not destructive; true only when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel)> confirm;
    std::function<void(const QString &kind, const QString &id)> openItem;
    std::function<void(const QString &location)> push;
};

class MemorySheetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // memoryCardValues of today's memory; empty when there is none.
    Q_PROPERTY(QVariantMap memory READ memory NOTIFY changed)

public:
    MemorySheetModel(ProviderContainer &container, MemorySheetSeams seams, QObject *parent = nullptr);
    ~MemorySheetModel() override;

    bool shown() const { return m_memory.has_value(); }
    QVariantMap memory() const;

    // The More menu at that rectangle: "Hide this", "Hide this date".
    Q_INVOKABLE void openMenu(double x, double y, double width, double height);
    Q_INVOKABLE void openSource(int index);
    Q_INVOKABLE void pressHelpful();
    Q_INVOKABLE void pressNotHelpful(double x, double y, double width, double height);
    // "View past moments": the sheet closes and the history opens.
    Q_INVOKABLE void viewPastMoments();
    Q_INVOKABLE void close();

signals:
    void changed();
    // The sheet is done: its surface closes.
    void finished();

private:
    void rebuild();
    QCoro::Task<> runMenu(QRectF anchor);
    QCoro::Task<> hideThisDate(Memory memory);
    QCoro::Task<> rate(bool helpful, QRectF anchor);

    ProviderContainer &m_container;
    MemorySheetSeams m_seams;
    std::optional<Memory> m_memory;
    std::shared_ptr<void> m_watch;
    // The sheet's items go by their names as loaded now.
    LinkedItemNamesWatch m_names;
};

} // namespace quellory
