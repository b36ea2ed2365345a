#pragma once
// Fills a KeyedListModel in steps: the view of a long list (a filter bar of hundreds of chips) makes
// its first rows' delegates with the screen's first frame and the rest over the frames after it, a
// step at a time, instead of holding that first frame back until every delegate is made.
#include "platform/ui/keyed_list_model.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <vector>

namespace quellory {

class StagedListFill : public QObject {
public:
    struct Steps {
        int atOnce = 20;  // rows shown by the first setItems
        int perStep = 40; // rows added at each step after it
        std::chrono::milliseconds interval{16};
    };

    StagedListFill(KeyedListModel &model, Steps steps, QObject *parent = nullptr);

    // The rows the model comes to show. Those within the count shown so far show at once (changed,
    // moved, removed as KeyedListModel::setItems does); the others follow in steps.
    void setItems(std::vector<KeyedItem> items);
    // How many of the rows the model shows so far.
    int shown() const { return m_model.count(); }
    bool filling() const { return m_timer.isActive(); }

private:
    void showUpTo(int count);

    KeyedListModel &m_model;
    const Steps m_steps;
    std::vector<KeyedItem> m_items;
    // Never below `atOnce`, and never down again: rows once shown stay shown across later lists.
    int m_reach;
    QTimer m_timer;
};

} // namespace quellory
