#pragma once

// What the update overlay shows over the main window: nothing, the update banner, or the blocking
// "Update required" screen, with the banner's texts and actions built from the controller's state.

#include "features/updates/public/update_controller.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class ProviderContainer;

struct UpdateBannerOffer {
    QString title;
    QString body;
    UpdateReleaseNotes notes;
    QString actionLabel;
    std::function<void()> onAction;
    std::function<void()> onLater;
};

// The banner's model for `state`; the actions run on `controller`.
UpdateBannerOffer bannerModelFor(const UpdateState &state, UpdateController &controller);

enum class UpdateOverlayMode { none, banner, gate };
// Idle: nothing; required: the gate, signed in or not; otherwise the banner while signed in.
UpdateOverlayMode updateOverlayMode(const UpdateState &state, bool signedIn);

inline constexpr auto kUpdateRequiredTitle = "Update required";
inline constexpr auto kUpdateRequiredBody =
    "This version of Quellory is no longer supported. Update to the latest version to keep going.";

// The overlay as QML binds it; follows the controller and the session of one container.
class UpdateOverlayModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString notesMarkdown READ notesMarkdown NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    explicit UpdateOverlayModel(QObject *parent = nullptr);
    ~UpdateOverlayModel() override;

    // Follows `container` from now on (none: shows nothing).
    void follow(ProviderContainer *container);

    // "none", "banner" or "gate".
    QString mode() const;
    QString title() const;
    QString body() const;
    // The release notes as Markdown; empty when there are none.
    QString notesMarkdown() const;
    QString actionLabel() const;
    // The gate's small line; empty when the state has none.
    QString message() const;

    Q_INVOKABLE void runAction();
    Q_INVOKABLE void later();

signals:
    void changed();

private:
    void refresh();

    ProviderContainer *m_container = nullptr;
    // The container's subscriptions to the controller and the session.
    std::shared_ptr<void> m_state;
    std::shared_ptr<void> m_auth;
    UpdateState m_shown;
    UpdateOverlayMode m_mode = UpdateOverlayMode::none;
    std::optional<UpdateBannerOffer> m_offer;
};

} // namespace quellory
