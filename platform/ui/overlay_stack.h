#pragma once

#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace quellory {

// What an open overlay answers with: the value its content closed it with, or none when it was
// dismissed (Escape, a click on the barrier, or the stack closing it).
using OverlayResult = std::optional<QVariant>;

// One overlay to open. `kind` tells the host how to draw it ("dialog", "popover", "sheet", ...);
// `component` and `properties` name its content as data.
struct OverlayRequest {
    QString kind;
    QString component;
    QVariantMap properties;
    bool barrier = true;     // a modal barrier covers what lies below
    QString barrierLabel;    // the barrier's accessible label; empty for none
    bool dismissible = true; // a click on the barrier closes it without a value
    bool closesOnEscape = true;
    // How long its exit runs once it is closed; 0 removes it at once.
    int exitDurationMs = 0;
};

struct OverlayHandle {
    int id = 0;
    SharedFuture<OverlayResult> result;
};

// The window's open overlays, bottom first. Only the topmost overlay takes Escape and barrier
// clicks, so "Escape closes only the topmost" holds here rather than in each view. Every push
// completes its result exactly once: with the value it is closed with, or none.
//
// A closed overlay with an exit duration (and a scheduler to time it) stays a row, marked closing,
// until its exit has run: it is no longer open (count, topId, isOpen, Escape and barrier clicks pass
// it by, closing it again does nothing) and its result is already given, so the caller carries on
// while the view draws the exit. Overlays opened meanwhile go above it.
class OverlayStack : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int topId READ topId NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole,
        KindRole,
        ComponentRole,
        PropertiesRole,
        BarrierRole,
        BarrierLabelRole,
        DismissibleRole,
        ClosingRole,
    };

    // Without a scheduler every overlay is removed as soon as it is closed.
    explicit OverlayStack(QObject *parent = nullptr);
    explicit OverlayStack(Scheduler &scheduler, QObject *parent = nullptr);
    // Dismisses whatever is still open, so no awaiting caller is left hanging.
    ~OverlayStack() override;

    OverlayHandle push(OverlayRequest request);

    // Closes the overlay `id` (anywhere in the stack) with `value`; false when it is not open.
    bool close(int id, OverlayResult value = std::nullopt);
    Q_INVOKABLE bool closeWithValue(int id, const QVariant &value) { return close(id, value); }
    Q_INVOKABLE bool dismiss(int id) { return close(id); }
    // Closes the topmost overlay with `value`; false when none is open.
    bool pop(OverlayResult value = std::nullopt);
    // Escape: closes the topmost overlay without a value when it takes Escape, else does nothing.
    // Returns whether the key was used.
    Q_INVOKABLE bool escape();
    // A click on the barrier of overlay `id`: closes it when it is the topmost and dismissible.
    Q_INVOKABLE bool barrierClicked(int id);
    // Replaces the properties of an open overlay (content that follows its anchor, for example).
    bool setProperties(int id, QVariantMap properties);
    // Closes every overlay without a value, topmost first.
    void dismissAll();

    // The open overlays (not those playing their exit).
    int count() const { return m_openCount; }
    bool isEmpty() const { return m_openCount == 0; }
    // The topmost open overlay; 0 when none is open.
    int topId() const;
    bool isTopmost(int id) const { return id != 0 && topId() == id; }
    bool isOpen(int id) const { return openRowOf(id) >= 0; }
    // Closed and still playing its exit.
    bool isClosing(int id) const;
    // Deletes `object` (an overlay's view model) once overlay `id` is gone from the screen: at once
    // when it is not playing its exit, else when the exit ends, so the exit never shows a view whose
    // model went first.
    void deleteAfterExit(int id, QObject *object);
    // The request an open overlay was pushed with; none when it is not open.
    std::optional<OverlayRequest> request(int id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void opened(int id);
    void closed(int id);

private:
    struct Entry {
        int id = 0;
        OverlayRequest request;
        Completer<OverlayResult> completer;
        bool closing = false;
        Timer removal;
    };
    int rowOf(int id) const;
    int openRowOf(int id) const;
    void remove(int id);

    Scheduler *m_scheduler = nullptr;
    std::vector<Entry> m_entries;
    int m_openCount = 0;
    int m_nextId = 1;
};

// OverlayStack::deleteAfterExit on a stack that may be gone already (then at once).
void deleteAfterExit(const QPointer<OverlayStack> &stack, int id, QObject *object);

} // namespace quellory
