#pragma once

// How much room the views at the bottom of the window take, so that toasts sit above them.

#include "platform/providers/providers.h"

#include <map>

namespace quellory {

// The sum of the bottom insets registered under keys (0 when none), in logical pixels.
class BottomOverlayInsetNotifier final : public Notifier<double> {
public:
    double build(Ref &ref) override;

    void registerInset(const void *key, double height);
    void removeInset(const void *key);

private:
    void publishSum();

    std::map<const void *, double> m_insets;
};

extern const NotifierProvider<BottomOverlayInsetNotifier> bottomOverlayInsetProvider;

// The inset of one view at the bottom of the window (the bottom bar reports 56), registered under
// the reporter itself and removed when it goes away. Reports made after the window's container was
// disposed are ignored.
class BottomInsetReporter {
public:
    explicit BottomInsetReporter(ProviderContainer &container);
    ~BottomInsetReporter();
    BottomInsetReporter(const BottomInsetReporter &) = delete;
    BottomInsetReporter &operator=(const BottomInsetReporter &) = delete;

    // After the view's first frame, and whenever its height changes.
    void report(double height);
    void withdraw();

private:
    BottomOverlayInsetNotifier *liveNotifier() const;

    BottomOverlayInsetNotifier *m_notifier;
    ProviderAliveToken m_alive;
    bool m_registered = false;
};

} // namespace quellory
