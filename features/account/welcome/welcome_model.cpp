#include "features/account/welcome/welcome_model.h"

#include "platform/async/detach.h"

#include <QPointer>
#include <QUrl>

namespace quellory {

WelcomeLayout welcomeLayout(double width, double height)
{
    WelcomeLayout layout;
    layout.wide = width >= 720;
    layout.tall = layout.wide || height >= 760;
    layout.horizontalPadding = layout.wide ? 32 : 20;
    layout.verticalPadding = layout.wide ? 24 : 20;
    layout.sectionGap = layout.wide ? 24 : 20;
    layout.title = layout.wide ? QStringLiteral("Everything you are working on,\nand how it all connects.")
                               : QStringLiteral("Everything you are working on, and how it all connects.");
    layout.showLogo = layout.tall;
    layout.showFeatures = layout.tall;
    return layout;
}

WelcomeModel::WelcomeModel(WelcomeSeams seams, bool replay, QObject *parent)
    : QObject(parent), m_seams(std::move(seams)), m_replay(replay)
{
    if (!m_replay && m_seams.record)
        m_seams.record(QStringLiteral("welcome_shown"), std::nullopt);
}

WelcomeModel::~WelcomeModel() = default;

QString WelcomeModel::verifyLine() const
{
    const QString email = m_seams.unverifiedEmail ? m_seams.unverifiedEmail() : QString();
    if (email.isEmpty())
        return {};
    return QStringLiteral("We sent a link to ") + email + QStringLiteral(". Open it to verify your address.");
}

QVariantMap WelcomeModel::layout(double width, double height) const
{
    const WelcomeLayout layout = welcomeLayout(width, height);
    return {{QStringLiteral("wide"), layout.wide},
            {QStringLiteral("tall"), layout.tall},
            {QStringLiteral("horizontalPadding"), layout.horizontalPadding},
            {QStringLiteral("verticalPadding"), layout.verticalPadding},
            {QStringLiteral("sectionGap"), layout.sectionGap},
            {QStringLiteral("title"), layout.title},
            {QStringLiteral("showLogo"), layout.showLogo},
            {QStringLiteral("showFeatures"), layout.showFeatures}};
}

void WelcomeModel::setLeaving(bool leaving)
{
    if (m_leaving == leaving)
        return;
    m_leaving = leaving;
    emit leavingChanged();
}

void WelcomeModel::choose(const QString &choice)
{
    if (m_replay || m_leaving)
        return;
    setLeaving(true);
    if (m_seams.record) {
        m_seams.record(QStringLiteral("start_chosen"),
                       nlohmann::ordered_json{{"start", choice.toStdString()}, {"surface", "welcome"}});
        m_seams.record(QStringLiteral("completed"), std::nullopt);
    }
    // The seams are copied: the page, and this model with it, goes away once the router moves on.
    detach(leave(QPointer<WelcomeModel>(this), m_seams, choice), QStringLiteral("Welcome.choose"));
}

QCoro::Task<> WelcomeModel::leave(QPointer<WelcomeModel> self, WelcomeSeams seams, QString choice)
{
    const bool instant = seams.reducedMotion && seams.reducedMotion();
    if (!instant)
        co_await seams.scheduler->sleep(kWelcomeLeaveDelay);
    std::exception_ptr failure;
    try {
        co_await seams.complete();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self)
            self->setLeaving(false);
        if (seams.showFailure)
            seams.showFailure(failure);
        co_return;
    }
    seams.go(QStringLiteral("/tasks/today"));
    if (choice == QLatin1String("help"))
        seams.push(QStringLiteral("/settings/help"));
    if (choice == QLatin1String("note") && seams.startNote)
        seams.startNote();
    if (choice == QLatin1String("task") && seams.startTask)
        seams.startTask();
    if (choice == QLatin1String("organize") && seams.startOrganize)
        co_await startOrganize(std::move(seams));
}

QCoro::Task<> WelcomeModel::startOrganize(WelcomeSeams seams)
{
    std::optional<QString> taskId;
    std::exception_ptr failure;
    try {
        taskId = co_await seams.startOrganize();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (seams.showFailure)
            seams.showFailure(failure);
        co_return;
    }
    if (taskId)
        seams.push(QStringLiteral("/tasks/") + QString::fromLatin1(QUrl::toPercentEncoding(*taskId)));
}

void WelcomeModel::done()
{
    if (m_replay && m_seams.leaveReplay)
        m_seams.leaveReplay();
}

} // namespace quellory
