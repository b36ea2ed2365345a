#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace quellory {

// The role values of one row. A row holds a handful, and a long list holds tens of thousands of
// rows: a short list searched in order finds a role as fast as a hash and takes a third of the
// memory. Copies share the list until one of them changes. Compares equal when the same roles hold
// the same values, in whatever order they were set.
class RoleValues {
public:
    using Entry = std::pair<int, QVariant>;

    RoleValues() = default;
    RoleValues(std::initializer_list<Entry> values); // NOLINT(google-explicit-constructor)

    // Nothing when the role holds no value.
    const QVariant *find(int role) const;
    QVariant value(int role, const QVariant &fallback = {}) const;
    bool contains(int role) const { return find(role) != nullptr; }
    // Sets the role's value, in place of any it held.
    void insert(int role, QVariant value);
    // The role's value, made empty when it held none.
    QVariant &operator[](int role);
    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    QList<Entry>::const_iterator begin() const { return m_values.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_values.cend(); }

    friend bool operator==(const RoleValues &a, const RoleValues &b);

private:
    QList<Entry> m_values;
};

// One row of a KeyedListModel: a key unique within the model and its role values.
struct KeyedItem {
    QString key;
    RoleValues values;

    bool operator==(const KeyedItem &) const = default;
};

// A list model whose rows are identified by key. setItems turns the current rows into the target
// by removals, moves, inserts and dataChanged, never a reset, so views keep each row's state
// (delegates, selection, running animations) across reorders and updates. A reorder moves only
// the rows outside the longest run that kept its order, and costs O(n log n) however far rows go.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // The row's key; the caller's roles start above it.
    static constexpr int KeyRole = Qt::UserRole;

    // `roles` names the caller's roles for QML; "key" is added for KeyRole.
    explicit KeyedListModel(QHash<int, QByteArray> roles, QObject *parent = nullptr);

    KeyedListModel(const KeyedListModel &) = delete;
    KeyedListModel &operator=(const KeyedListModel &) = delete;
    ~KeyedListModel() override;

    // A key that appears twice keeps its first item; the later ones are dropped and the key is
    // logged once for the life of the model, so a faulty source neither freezes the list nor
    // floods the log.
    void setItems(std::vector<KeyedItem> items);
    // Changes the values of the row with the item's key in place (dataChanged for the roles that
    // differ); nothing when no row has the key.
    void updateItem(KeyedItem item);
    // Sets one role of the row with the key (dataChanged for that role when it differs); nothing
    // when no row has the key.
    void updateValue(const QString &key, int role, const QVariant &value);
    // A role whose value is read from `source` each time a view asks, instead of from the items (so
    // it is made only for the rows a view shows). The items' own values for it are not read, and a
    // change in the source's answer is not announced: it must answer alike for a key while listed.
    void setRoleSource(int role, std::function<QVariant(const KeyedItem &item)> source);
    // The value a role reads as in a row whose item has none: rows hold only what differs between
    // them, and a delegate's required properties still each get a value of their type. An item's
    // value equal to its role's default is the same as no value.
    void setRoleDefaults(QHash<int, QVariant> defaults);

    // The rows as they stand between setItems calls.
    const std::vector<KeyedItem> &items() const { return m_items; }
    int count() const;
    // -1 when no row has the key.
    Q_INVOKABLE int rowOf(const QString &key) const;
    Q_INVOKABLE QString keyAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    class Placement;

    // Each key's row in `items` (the last one of a repeated key).
    static QHash<QString, int> positionsOf(const std::vector<KeyedItem> &items);
    // setItems for a target that keeps every row in order and adds or takes away one run of rows
    // (a section shown above a long list, a row added or gone): false, and nothing done, for any
    // other target.
    bool setItemsByOneRun(std::vector<KeyedItem> &items);
    // Whether one of `run`'s keys repeats another of its own or a row's.
    bool repeatsAKey(std::span<const KeyedItem> run) const;
    std::vector<KeyedItem> withoutDuplicates(std::vector<KeyedItem> items);
    const KeyedItem &itemAt(int row) const;
    void updateRow(int row, KeyedItem item);
    QVariant valueOf(const KeyedItem &item, int role) const;

    QHash<int, QByteArray> m_roles;
    std::vector<KeyedItem> m_items;
    // Placed again on the first look after rows were added or taken away by one run.
    mutable QHash<QString, int> m_rowByKey;
    mutable bool m_rowByKeyStale = false;
    QSet<QString> m_reportedDuplicates;
    int m_sourcedRole = -1;
    std::function<QVariant(const KeyedItem &)> m_roleSource;
    QHash<int, QVariant> m_defaults;
    // Set only while setItems emits its row signals: views read the rows through it meanwhile.
    std::unique_ptr<Placement> m_placement;
};

} // namespace quellory
