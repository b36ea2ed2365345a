#pragma once

// The welcome a new user meets at "/onboarding" (and its replay at "/settings/welcome"): its layout
// for the space it is given, and the start choices. A choice fades the surface out, completes the
// onboarding after 180 ms (at once with reduced motion) and goes to Today; further choices are
// ignored meanwhile.

#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

inline constexpr auto kWelcomeLeaveDelay = std::chrono::milliseconds(180);

struct WelcomeLayout {
    bool wide = false;
    bool tall = false;
    int horizontalPadding = 20;
    int verticalPadding = 20;
    int sectionGap = 20;
    QString title;
    bool showLogo = false;
    bool showFeatures = false;
};

// Wide from 720 wide; tall when wide or from 760 high.
WelcomeLayout welcomeLayout(double width, double height);

// What a choice does beyond the surface, in the window that shows it.
struct WelcomeSeams {
    Scheduler *scheduler = nullptr;
    std::function<bool()> reducedMotion;
    // A usage event "onboarding_" + name with its extra fields; nothing without a logger.
    std::function<void(const QString &name, std::optional<nlohmann::ordered_json> extra)> record;
    std::function<QCoro::Task<>()> complete;
    std::function<void(const QString &location)> go;
    std::function<void(const QString &location)> push;
    std::function<void(std::exception_ptr failure)> showFailure;
    // Opens today's daily note ("note"). Empty while the window cannot: the note card is then not
    // offered.
    std::function<void()> startNote;
    // Opens the quick-add task composer over Today ("task"). Empty while the window has no composer:
    // the task card is then not offered.
    std::function<void()> startTask;
    // The starter checklist task ("organize"): its id, or none.
    std::function<QCoro::Task<std::optional<QString>>()> startOrganize;
    // Done on the replay: back, or to "/settings" when there is nothing to go back to.
    std::function<void()> leaveReplay;
    // The signed-in user's address while it is not verified; empty otherwise.
    std::function<QString()> unverifiedEmail;
};

class WelcomeModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool replay READ replay CONSTANT)
    Q_PROPERTY(bool offersNote READ offersNote CONSTANT)
    Q_PROPERTY(bool offersTask READ offersTask CONSTANT)
    Q_PROPERTY(bool leaving READ leaving NOTIFY leavingChanged)
    Q_PROPERTY(QString verifyLine READ verifyLine NOTIFY verifyLineChanged)
public:
    WelcomeModel(WelcomeSeams seams, bool replay, QObject *parent = nullptr);
    ~WelcomeModel() override;

    bool replay() const { return m_replay; }
    bool offersNote() const { return bool(m_seams.startNote); }
    bool offersTask() const { return bool(m_seams.startTask); }
    bool leaving() const { return m_leaving; }
    QString verifyLine() const;

    // {wide, tall, horizontalPadding, verticalPadding, sectionGap, title, showLogo, showFeatures}
    Q_INVOKABLE QVariantMap layout(double width, double height) const;
    // The wire names: "note", "task", "organize", "help", "look_around". Ignored while leaving.
    Q_INVOKABLE void choose(const QString &choice);
    Q_INVOKABLE void done();
    // The address may have been verified elsewhere.
    void refreshVerifyLine() { emit verifyLineChanged(); }

signals:
    void leavingChanged();
    void verifyLineChanged();

private:
    static QCoro::Task<> leave(QPointer<WelcomeModel> self, WelcomeSeams seams, QString choice);
    static QCoro::Task<> startOrganize(WelcomeSeams seams);
    void setLeaving(bool leaving);

    WelcomeSeams m_seams;
    bool m_replay = false;
    bool m_leaving = false;
};

} // namespace quellory
