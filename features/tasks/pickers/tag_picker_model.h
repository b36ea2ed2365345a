#pragma once

// The "Tags" picker of one item: search, tick and untick tags, and make a new one (with a colour)
// from the search text. Every change shows at once and is saved through the opener's callback; the
// saves run one after another in the order of the changes, and one that fails is taken back on
// screen with an error toast.

#include "core/model/organisation.h"
#include "features/organisation/public/tag_names.h"
#include "features/tasks/pickers/picker_list_model.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class TagPickerModel : public quellory::PickerListModel {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The colour row shows while the last row is the create row.
    Q_PROPERTY(bool colorRowShown READ colorRowShown NOTIFY changed)
    // Maps of "color" (empty for none), "label" and "selected".
    Q_PROPERTY(QVariantList swatches READ swatches NOTIFY changed)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY changed)

public:
    struct Ports {
        // Saves the complete list of selected ids; throws when the save fails.
        std::function<QCoro::Task<>(QStringList tagIds)> save;
        // Creates a tag; none when the request was kept for later.
        std::function<QCoro::Task<std::optional<Tag>>(CreateTagRequest request)> create;
        // Whether the picker is still shown and its surface the topmost one.
        std::function<bool()> shown;
    };

    TagPickerModel(ProviderContainer &container, QStringList selected, Ports ports, QObject *parent = nullptr);
    ~TagPickerModel() override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString status() const;
    QString emptyText() const;
    bool busy() const { return m_busy; }
    bool colorRowShown() const { return m_createOffered; }
    QVariantList swatches() const;
    QStringList selectedIds() const { return m_selected; }
    QVariantList rows() const override;

    // A swatch's colour; empty for none.
    Q_INVOKABLE void chooseColor(const QString &color);

signals:
    // The search field is to be emptied (after a tag was created).
    void searchCleared();

protected:
    int rowCount() const override;
    void chooseRow(int index) override;

private:
    struct SaveChain;
    void rebuild();
    void toggle(const QString &tagId);
    void startCreate();
    void enqueueSave(std::function<void(TagPickerModel &)> undo);
    void showFailure(const std::exception_ptr &failure);
    static QCoro::Task<> runCreate(QPointer<TagPickerModel> self, CreateTagRequest request);
    static QCoro::Task<> runChain(std::shared_ptr<SaveChain> chain);

    ProviderContainer &m_container;
    Ports m_ports;
    QStringList m_selected;
    QString m_query;
    std::optional<QString> m_newTagColor;
    bool m_busy = false;
    bool m_loading = true;
    bool m_failed = false;
    TagList m_tags;
    TagList m_rows;
    bool m_createOffered = false;
    std::shared_ptr<SaveChain> m_chain;
    std::shared_ptr<void> m_subscription;
};

} // namespace quellory
