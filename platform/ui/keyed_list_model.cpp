#include "platform/ui/keyed_list_model.h"

#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

RoleValues::RoleValues(std::initializer_list<Entry> values)
{
    m_values.reserve(qsizetype(values.size()));
    for (const Entry &entry : values)
        insert(entry.first, entry.second);
}

const QVariant *RoleValues::find(int role) const
{
    for (const Entry &entry : m_values) {
        if (entry.first == role)
            return &entry.second;
    }
    return nullptr;
}

QVariant RoleValues::value(int role, const QVariant &fallback) const
{
    const QVariant *found = find(role);
    return found ? *found : fallback;
}

void RoleValues::insert(int role, QVariant value)
{
    (*this)[role] = std::move(value);
}

QVariant &RoleValues::operator[](int role)
{
    for (Entry &entry : m_values) {
        if (entry.first == role)
            return entry.second;
    }
    return m_values.emplaceBack(role, QVariant()).second;
}

bool operator==(const RoleValues &a, const RoleValues &b)
{
    if (a.m_values.constData() == b.m_values.constData())
        return a.size() == b.size();
    if (a.size() != b.size())
        return false;
    return std::ranges::all_of(a.m_values, [&b](const RoleValues::Entry &entry) {
        const QVariant *other = b.find(entry.first);
        return other && *other == entry.second;
    });
}

// The rows while setItems reshapes them. Every position a row holds during one call (its old row,
// and the place it is moved or inserted to) is a slot in one order fixed in advance; a Fenwick tree
// over which slots are occupied turns a slot into its current row and a row into its slot in
// O(log n). No row is shifted in memory until the final arrangement is written once.
class KeyedListModel::Placement {
public:
    Placement(int slotCount, const std::vector<int> &occupied, const std::vector<KeyedItem> &items)
        : m_tree(std::size_t(slotCount) + 1, 0), m_items(std::size_t(slotCount), nullptr)
    {
        for (std::size_t row = 0; row < occupied.size(); ++row) {
            m_items[std::size_t(occupied[row])] = &items[row];
            m_tree[std::size_t(occupied[row]) + 1] = 1;
        }
        // Linear construction: each node hands its sum to its parent.
        for (std::size_t i = 1; i < m_tree.size(); ++i) {
            const std::size_t parent = i + (i & (~i + 1));
            if (parent < m_tree.size())
                m_tree[parent] += m_tree[i];
        }
        m_count = int(occupied.size());
    }

    void occupy(int slot, const KeyedItem *item)
    {
        m_items[std::size_t(slot)] = item;
        add(slot, 1);
    }

    void vacate(int slot)
    {
        m_items[std::size_t(slot)] = nullptr;
        add(slot, -1);
    }

    int count() const { return m_count; }

    // The number of occupied slots before `slot`.
    int rowOf(int slot) const
    {
        int row = 0;
        for (std::size_t i = std::size_t(slot); i > 0; i -= i & (~i + 1))
            row += m_tree[i];
        return row;
    }

    const KeyedItem &at(int row) const
    {
        // Descend to the last slot with at most `row` occupied slots before it.
        std::size_t position = 0;
        int remaining = row + 1;
        std::size_t step = 1;
        while (step * 2 < m_tree.size())
            step *= 2;
        for (; step > 0; step /= 2) {
            if (position + step < m_tree.size() && m_tree[position + step] < remaining) {
                position += step;
                remaining -= m_tree[position];
            }
        }
        return *m_items[position];
    }

private:
    void add(int slot, int delta)
    {
        for (std::size_t i = std::size_t(slot) + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] += delta;
        m_count += delta;
    }

    std::vector<int> m_tree;
    std::vector<const KeyedItem *> m_items;
    int m_count = 0;
};

namespace {

// For each target position, whether its row stays where it is: the rows of the longest run whose
// old order already matches the target, so every other row moves exactly once. `oldRowOf` holds the
// old row of each target position, -1 for a new item.
std::vector<char> rowsKeptInPlace(const std::vector<int> &oldRowOf)
{
    const std::size_t n = oldRowOf.size();
    std::vector<int> tails; // tails[k]: the position ending the best run of length k + 1
    std::vector<int> previous(n, -1);
    for (std::size_t t = 0; t < n; ++t) {
        const int row = oldRowOf[t];
        if (row < 0)
            continue;
        const auto it = std::lower_bound(tails.begin(), tails.end(), row, [&](int position, int value) {
            return oldRowOf[std::size_t(position)] < value;
        });
        if (it != tails.begin())
            previous[t] = *(it - 1);
        if (it == tails.end())
            tails.push_back(int(t));
        else
            *it = int(t);
    }
    std::vector<char> kept(n, 0);
    for (int t = tails.empty() ? -1 : tails.back(); t >= 0; t = previous[std::size_t(t)])
        kept[std::size_t(t)] = 1;
    return kept;
}

} // namespace

KeyedListModel::KeyedListModel(QHash<int, QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
    m_roles.insert(KeyRole, QByteArrayLiteral("key"));
}

KeyedListModel::~KeyedListModel() = default;

QHash<QString, int> KeyedListModel::positionsOf(const std::vector<KeyedItem> &items)
{
    QHash<QString, int> positions;
    positions.reserve(qsizetype(items.size()));
    for (std::size_t t = 0; t < items.size(); ++t)
        positions.insert(items[t].key, int(t));
    return positions;
}

std::vector<KeyedItem> KeyedListModel::withoutDuplicates(std::vector<KeyedItem> items)
{
    QSet<QString> seen;
    seen.reserve(qsizetype(items.size()));
    bool duplicates = false;
    for (const auto &item : items) {
        if (seen.contains(item.key)) {
            duplicates = true;
            break;
        }
        seen.insert(item.key);
    }
    if (!duplicates)
        return items;

    seen.clear();
    std::vector<KeyedItem> unique;
    unique.reserve(items.size());
    for (auto &item : items) {
        if (!seen.contains(item.key)) {
            seen.insert(item.key);
            unique.push_back(std::move(item));
            continue;
        }
        if (m_reportedDuplicates.contains(item.key))
            continue;
        m_reportedDuplicates.insert(item.key);
        const QString list =
            objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName();
        logLine(
            QStringLiteral("[List] %1 was given the key \"%2\" twice; it shows the first row with that key")
                .arg(list, item.key));
    }
    return unique;
}

bool KeyedListModel::repeatsAKey(std::span<const KeyedItem> run) const
{
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (rowOf(run[i].key) >= 0)
            return true;
        for (std::size_t j = 0; j < i; ++j) {
            if (run[j].key == run[i].key)
                return true;
        }
    }
    return false;
}

bool KeyedListModel::setItemsByOneRun(std::vector<KeyedItem> &items)
{
    // Longer runs go the general way: their keys are checked against each other in pairs here.
    constexpr std::size_t kLongestRun = 64;
    const std::size_t before = m_items.size();
    const std::size_t n = items.size();
    const std::size_t shorter = std::min(before, n);
    std::size_t prefix = 0;
    while (prefix < shorter && m_items[prefix].key == items[prefix].key)
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && m_items[before - 1 - suffix].key == items[n - 1 - suffix].key)
        ++suffix;
    if (prefix + suffix != shorter)
        return false;
    if (n > before) {
        const auto run = std::span<const KeyedItem>(items).subspan(prefix, n - before);
        if (run.size() > kLongestRun || repeatsAKey(run))
            return false;
        beginInsertRows({}, int(prefix), int(prefix + run.size()) - 1);
        m_items.insert(m_items.begin() + std::ptrdiff_t(prefix), run.begin(), run.end());
        m_rowByKeyStale = true;
        endInsertRows();
    } else if (n < before) {
        beginRemoveRows({}, int(prefix), int(prefix + before - n) - 1);
        m_items.erase(m_items.begin() + std::ptrdiff_t(prefix),
                      m_items.begin() + std::ptrdiff_t(prefix + before - n));
        m_rowByKeyStale = true;
        endRemoveRows();
    }
    const std::size_t runEnd = n > before ? prefix + (n - before) : prefix;
    for (std::size_t t = 0; t < n; ++t) {
        if (t < prefix || t >= runEnd)
            updateRow(int(t), std::move(items[t]));
    }
    if (n != before)
        emit countChanged();
    return true;
}

void KeyedListModel::setItems(std::vector<KeyedItem> items)
{
    if (!m_placement && setItemsByOneRun(items))
        return;
    QHash<QString, int> positionByKey = positionsOf(items);
    // A key given twice shows up as fewer positions than items: the rare list that has one is
    // cleared of its repeats (and told of them), and placed again.
    if (positionByKey.size() != qsizetype(items.size())) {
        items = withoutDuplicates(std::move(items));
        positionByKey = positionsOf(items);
    }
    const int before = count();
    const int n = int(items.size());
    std::vector<int> positionOfOld(std::size_t(before), -1);
    std::vector<int> oldRowOf(std::size_t(n), -1);
    for (int row = 0; row < before; ++row) {
        const int t = positionByKey.value(m_items[std::size_t(row)].key, -1);
        positionOfOld[std::size_t(row)] = t;
        if (t >= 0)
            oldRowOf[std::size_t(t)] = row;
    }
    const auto kept = rowsKeptInPlace(oldRowOf);

    // Slots, in row order: each old row's own slot; and for every item that moves or is new, a slot
    // just before the next kept row that follows it in the target (or at the end).
    std::vector<int> oldSlot(static_cast<std::size_t>(before));
    std::vector<int> newSlot(std::size_t(n), -1);
    int slotCount = 0;
    int lastKept = -1;
    const auto slotsBefore = [&](int end) {
        for (int t = lastKept + 1; t < end; ++t)
            newSlot[std::size_t(t)] = slotCount++;
    };
    for (int row = 0; row < before; ++row) {
        const int t = positionOfOld[std::size_t(row)];
        if (t >= 0 && kept[std::size_t(t)]) {
            slotsBefore(t);
            lastKept = t;
        }
        oldSlot[std::size_t(row)] = slotCount++;
    }
    slotsBefore(n);

    m_placement = std::make_unique<Placement>(slotCount, oldSlot, m_items);
    auto &placement = *m_placement;

    // Removals from the bottom, one contiguous run at a time, so the rows above keep their numbers.
    for (int row = before - 1; row >= 0;) {
        if (positionOfOld[std::size_t(row)] >= 0) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && positionOfOld[std::size_t(first) - 1] < 0)
            --first;
        beginRemoveRows({}, first, row);
        for (int gone = first; gone <= row; ++gone)
            placement.vacate(oldSlot[std::size_t(gone)]);
        endRemoveRows();
        row = first - 1;
    }

    // From the end of the target: each moved or new item goes just before its successor, which is
    // already where it belongs relative to everything placed so far.
    const auto slotOf = [&](int t) {
        const int row = oldRowOf[std::size_t(t)];
        return row >= 0 && kept[std::size_t(t)] ? oldSlot[std::size_t(row)] : newSlot[std::size_t(t)];
    };
    for (int t = n - 1; t >= 0; --t) {
        const int anchor = t + 1 < n ? placement.rowOf(slotOf(t + 1)) : placement.count();
        const int row = oldRowOf[std::size_t(t)];
        if (row < 0) {
            // A run of new items goes in with one signal.
            int first = t;
            while (first > 0 && oldRowOf[std::size_t(first) - 1] < 0)
                --first;
            beginInsertRows({}, anchor, anchor + (t - first));
            for (int added = first; added <= t; ++added)
                placement.occupy(newSlot[std::size_t(added)], &items[std::size_t(added)]);
            endInsertRows();
            t = first;
            continue;
        }
        if (kept[std::size_t(t)])
            continue;
        const int from = placement.rowOf(oldSlot[std::size_t(row)]);
        // A row that already stands just before its successor keeps its place without a signal.
        const bool moves = from + 1 != anchor;
        if (moves)
            beginMoveRows({}, from, from, {}, anchor);
        placement.vacate(oldSlot[std::size_t(row)]);
        placement.occupy(newSlot[std::size_t(t)], &m_items[std::size_t(row)]);
        if (moves)
            endMoveRows();
    }

    std::vector<KeyedItem> arranged;
    arranged.reserve(std::size_t(n));
    for (int t = 0; t < n; ++t) {
        const int row = oldRowOf[std::size_t(t)];
        arranged.push_back(row >= 0 ? std::move(m_items[std::size_t(row)])
                                    : std::move(items[std::size_t(t)]));
    }
    m_placement.reset();
    m_items = std::move(arranged);
    m_rowByKey = std::move(positionByKey);
    m_rowByKeyStale = false;

    for (int t = 0; t < n; ++t) {
        if (oldRowOf[std::size_t(t)] >= 0)
            updateRow(t, std::move(items[std::size_t(t)]));
    }
    if (count() != before)
        emit countChanged();
}

const KeyedItem &KeyedListModel::itemAt(int row) const
{
    return m_placement ? m_placement->at(row) : m_items[std::size_t(row)];
}

void KeyedListModel::updateItem(KeyedItem item)
{
    if (m_placement)
        return;
    if (const int row = rowOf(item.key); row >= 0)
        updateRow(row, std::move(item));
}

void KeyedListModel::updateValue(const QString &key, int role, const QVariant &value)
{
    if (m_placement)
        return;
    const int row = rowOf(key);
    if (row < 0)
        return;
    RoleValues &values = m_items[std::size_t(row)].values;
    if (valueOf(m_items[std::size_t(row)], role) == value)
        return;
    values.insert(role, value);
    const auto index = this->index(row);
    emit dataChanged(index, index, {role});
}

void KeyedListModel::updateRow(int row, KeyedItem item)
{
    auto &current = m_items[std::size_t(row)];
    // Values shared with the row's own (a caller republishing an item it kept) compare at once.
    if (current.values == item.values)
        return;
    QList<int> changed;
    for (const auto &[role, value] : item.values) {
        if (valueOf(current, role) != value)
            changed.append(role);
    }
    for (const auto &[role, value] : current.values) {
        if (!item.values.contains(role) && value != m_defaults.value(role))
            changed.append(role);
    }
    if (changed.isEmpty())
        return;
    current.values = std::move(item.values);
    const auto index = this->index(row);
    emit dataChanged(index, index, changed);
}

int KeyedListModel::count() const
{
    return m_placement ? m_placement->count() : int(m_items.size());
}

int KeyedListModel::rowOf(const QString &key) const
{
    if (!m_placement) {
        if (m_rowByKeyStale) {
            m_rowByKey = positionsOf(m_items);
            m_rowByKeyStale = false;
        }
        return m_rowByKey.value(key, -1);
    }
    // Asked by a view while setItems is signalling: rare, so a scan of the rows in their current order.
    for (int row = 0; row < count(); ++row) {
        if (itemAt(row).key == key)
            return row;
    }
    return -1;
}

QString KeyedListModel::keyAt(int row) const
{
    return row >= 0 && row < count() ? itemAt(row).key : QString();
}

int KeyedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto &item = itemAt(index.row());
    if (role == KeyRole)
        return item.key;
    if (m_roleSource && role == m_sourcedRole)
        return m_roleSource(item);
    return valueOf(item, role);
}

QVariant KeyedListModel::valueOf(const KeyedItem &item, int role) const
{
    const QVariant *found = item.values.find(role);
    return found ? *found : m_defaults.value(role);
}

void KeyedListModel::setRoleDefaults(QHash<int, QVariant> defaults)
{
    m_defaults = std::move(defaults);
}

void KeyedListModel::setRoleSource(int role, std::function<QVariant(const KeyedItem &item)> source)
{
    m_sourcedRole = role;
    m_roleSource = std::move(source);
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
    return m_roles;
}

} // namespace quellory
