#pragma once

// What the window's toast host does with the current toast: one view per toast, its expiry timer,
// its undo countdown, its exit and its buttons. QML draws it and forwards input here. Hovering
// changes nothing: the timer keeps running.

#include "ui/toast/toast.h"

#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quellory {

class ToastController;

inline constexpr Duration kToastEntryDuration = std::chrono::milliseconds(200);
inline constexpr Duration kToastExitDuration = std::chrono::milliseconds(300);
// A downward fling faster than this (logical pixels per second) dismisses the toast.
inline constexpr double kToastDismissFlingSpeed = 100.0;

// The icon of a tone: a Material Icons code point and the token of the inverted palette it is drawn in.
struct ToastToneIcon {
    char16_t codePoint;
    const char *paletteToken;
};
ToastToneIcon toastToneIcon(ToastTone tone);

// One button of a toast, in the order drawn. The undo button carries the shortcut hint.
struct ToastButton {
    QString label;
    QString shortcutHint;
    bool operator==(const ToastButton &) const = default;
};
std::vector<ToastButton> toastActionButtons(const ToastAction &action);

// The toast's bottom edge above the window's bottom: above the keyboard or the safe area, above
// the views registered at the bottom of the window, and 24 more.
double toastBottomOffset(double keyboardInset, double bottomSafeArea, double bottomOverlayInset);
// Centred between 16-pixel margins, at most 400 wide.
double toastWidth(double windowWidth);

// The application's undo shortcut: Z with Control, without Shift or Alt.
bool isUndoShortcut(int key, Qt::KeyboardModifiers modifiers);

class ToastPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window with its container")
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString tone READ toneName NOTIFY changed)
    Q_PROPERTY(int maxLines READ maxLines NOTIFY changed)
    Q_PROPERTY(bool dismissing READ dismissing NOTIFY changed)
    Q_PROPERTY(bool hasCountdown READ hasCountdown NOTIFY changed)
    Q_PROPERTY(int durationMs READ durationMs NOTIFY changed)
    Q_PROPERTY(bool animated READ animated CONSTANT)
    Q_PROPERTY(QString toneIcon READ toneIcon NOTIFY changed)
    Q_PROPERTY(QString toneColorToken READ toneColorToken NOTIFY changed)
    // Changes with every new toast, so the view can be rebuilt per toast.
    Q_PROPERTY(QString toastKey READ toastKey NOTIFY changed)
    // The height of the views registered at the bottom of the window.
    Q_PROPERTY(double bottomOverlayInset READ bottomOverlayInset NOTIFY bottomOverlayInsetChanged)

public:
    // `reduceMotion` is the platform's request to disable animations. The presenter must not
    // outlive the container.
    ToastPresenter(ProviderContainer &container, Scheduler &scheduler, bool reduceMotion = false,
                   QObject *parent = nullptr);
    ~ToastPresenter() override;

    bool visible() const { return m_view.has_value(); }
    // The toast on screen, which may be leaving.
    const Toast *shownToast() const { return m_view ? &m_view->toast : nullptr; }
    QString message() const;
    QString toneName() const;
    // 0: unlimited.
    int maxLines() const;
    bool dismissing() const { return m_view && m_view->dismissing; }
    bool hasCountdown() const { return m_view && m_view->toast.hasUndo(); }
    int durationMs() const;
    // Slide and fade; without them the toast still waits its duration and its exit.
    bool animated() const { return !m_reduceMotion; }
    std::vector<ToastButton> buttons() const;
    // The tone's glyph in the installed Material Icons font (Theme.iconFontFamily), and the token
    // of the inverted palette it is drawn in.
    QString toneIcon() const;
    QString toneColorToken() const;
    QString toastKey() const;
    double bottomOverlayInset() const { return m_bottomOverlayInset; }
    // The undo ring: 1 when the toast appears, 0 when its duration is over; frozen once dismissing.
    double countdownRemaining() const;

    // The last button ("Retry", the label, "Undo"), then the toast leaves.
    Q_INVOKABLE void pressAction();
    // "Wrong person" of an undo toast, then the toast leaves.
    Q_INVOKABLE void pressSecondary();
    // The end of a vertical drag; `velocityY` is positive downwards.
    Q_INVOKABLE void endDrag(double velocityY);
    // True when the key was the undo shortcut and a toast could be undone.
    Q_INVOKABLE bool handleKey(int key, int modifiers);
    Q_INVOKABLE QStringList buttonLabels() const;
    Q_INVOKABLE QString undoShortcutHint() const;
    // Starts the exit (timer, button or swipe); runs once per toast.
    Q_INVOKABLE void dismiss();

signals:
    void changed();
    void bottomOverlayInsetChanged();

private:
    struct View {
        Toast toast;
        TimePoint shownAt;
        std::optional<TimePoint> countdownStoppedAt;
        bool dismissing = false;
        Timer expiry;
        Timer exit;
    };

    ToastController &controller() const;
    void onToastChanged(const std::optional<Toast> &toast);
    void finishExit(ToastIdentity identity);
    // Runs `work` for the toast shown now, then dismisses that toast if it is still the one shown.
    void actThenDismiss(const std::function<void(const Toast &)> &work);

    ProviderContainer &m_container;
    Scheduler &m_scheduler;
    bool m_reduceMotion;
    std::optional<View> m_view;
    ProviderSubscription<std::optional<Toast>> m_subscription;
    double m_bottomOverlayInset = 0;
    ProviderSubscription<double> m_insetSubscription;
};

} // namespace quellory
