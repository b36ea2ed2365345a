#pragma once

// What every keyboard-driven picker list shows QML: its rows, the one highlighted row, the fixed
// row height of the window's width, and the keys its opener relays (up, down, choose).

#include "platform/providers/providers.h"
#include "ui/pickers/picker_keys.h"

#include <QObject>
#include <QVariantList>

#include <memory>

namespace quellory {

class PickerListModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int highlight READ highlight NOTIFY changed)
    // Set by the view from the window's width (compact: narrower than 600).
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY changed)

public:
    explicit PickerListModel(QObject *parent = nullptr);

    virtual QVariantList rows() const = 0;
    int highlight() const { return m_navigation.highlight(); }
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    virtual double rowHeight() const { return pickerRowHeight(m_compact); }

    Q_INVOKABLE void moveUp() { moveBy(-1); emit changed(); }
    Q_INVOKABLE void moveDown() { moveBy(1); emit changed(); }
    Q_INVOKABLE void chooseHighlighted() { m_navigation.choose(); }
    // A row is highlighted that Enter would choose.
    bool hasChoice() const { return highlight() >= 0 && highlight() < rowCount(); }
    // A tap or click on row `index`.
    Q_INVOKABLE void activate(int index);
    // Where the list jumps to centre row `index` (clamped to 0 .. maxExtent).
    Q_INVOKABLE virtual double scrollTarget(int index, double viewportHeight, double maxExtent) const;

    // Writes this list's up, down and choose into the opener's relay.
    void attachRelay(PickerKeyHandlers &relay);

signals:
    void changed();
    // After the next frame, the view brings row `index` into view (scrollTarget).
    void revealRequested(int index);

protected:
    virtual int rowCount() const = 0;
    virtual void chooseRow(int index) = 0;
    // The arrow keys: the highlight wraps around the rows.
    virtual void moveBy(int delta) { m_navigation.move(delta); }

    PickerListNavigation m_navigation;

private:
    bool m_compact = false;
};

// Calls `apply` with the provider's state now and at every change, for as long as the answer lives.
template <typename Source, typename Apply>
std::shared_ptr<void> watchState(ProviderContainer &container, const Source &source, Apply apply)
{
    auto subscription = std::make_shared<decltype(container.listen(source, [](const auto &, const auto &) {}))>(
        container.listen(source, [apply](const auto &, const auto &next) { apply(next); }));
    apply(subscription->read());
    return subscription;
}

} // namespace quellory
