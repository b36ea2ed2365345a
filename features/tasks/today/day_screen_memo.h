#pragma once

// What a list screen showed last, kept with the container across the screen's visits: opened again
// over the same inputs, the screen shows that view and those list items without working them out
// again (an Overdue group of a long-kept account holds tens of thousands of rows).

#include "features/tasks/public/task_list_drag.h"
#include "features/tasks/public/task_row_host.h"
#include "features/tasks/public/today_view.h"
#include "platform/providers/providers.h"
#include "platform/ui/keyed_list_model.h"

#include <any>
#include <optional>
#include <set>
#include <vector>

namespace quellory {

class DayScreenMemo {
public:
    // The view `build` makes of `inputs`: the last one while the inputs are equal to the last ones.
    template <class Inputs> const TodayView &view(const Inputs &inputs, TodayView (*build)(const Inputs &))
    {
        const Inputs *last = std::any_cast<Inputs>(&m_inputs);
        if (!last || !(*last == inputs)) {
            m_view = build(inputs);
            m_inputs = inputs;
            ++m_serial;
        }
        return m_view;
    }
    // Moves on with each view worked out.
    quint64 serial() const { return m_serial; }

    // What the list's groups hold besides the view: which groups are collapsed, the notes waiting
    // to sync.
    struct ItemsKey {
        quint64 serial = 0;
        std::vector<bool> collapsed;
        std::set<QString> pendingNotes;
        bool operator==(const ItemsKey &) const = default;
    };
    struct GroupItems {
        std::vector<KeyedItem> items;
        std::vector<DragListGroup> dragGroups;
        TaskRowHost::Listing listing; // the groups' tasks, as the row host listed them
    };
    // The group items kept for `key`, if they were.
    const GroupItems *groupItems(const ItemsKey &key) const { return m_itemsKey == key ? &m_items : nullptr; }
    void keepGroupItems(ItemsKey key, GroupItems items)
    {
        m_itemsKey = std::move(key);
        m_items = std::move(items);
    }

private:
    std::any m_inputs;
    TodayView m_view;
    quint64 m_serial = 0;
    std::optional<ItemsKey> m_itemsKey;
    GroupItems m_items;
};

// One memo per screen (its view key), kept for the container's life.
extern const ProviderFamily<std::shared_ptr<DayScreenMemo>, QString> dayScreenMemoProvider;

} // namespace quellory
