/*
 * Rebuilds the page rows from the router's entries whenever its location changes, and works out
 * how far an entering page has come. sync compares the rows before with those after; when the sole
 * difference is a missing top page, it appends that page again as a leaving row and starts a timer
 * that runs sync once more to drop it. m_leaving mirrors that extra last row, so the two must
 * change together, or currentKey would look at the wrong row.
 */
#include "platform/ui/page_stack.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <optional>

namespace quellory {

namespace {

QHash<int, QByteArray> pageRoles()
{
    return {{PageStack::NameRole, "name"},
            {PageStack::ScreenRole, "screen"},
            {PageStack::ArgumentsRole, "arguments"},
            {PageStack::LocationRole, "location"},
            {PageStack::AnimatedRole, "animated"},
            {PageStack::EnterDurationRole, "enterDuration"},
            {PageStack::ExitDurationRole, "exitDuration"},
            {PageStack::ShellIndexRole, "shellIndex"},
            {PageStack::TransitionRole, "transition"},
            {PageStack::LeavingRole, "leaving"}};
}

// The reverse of transitionName. An unknown name falls back to instant, so such a page is simply
// in place.
PageKind kindOfTransition(const QString &name)
{
    if (name == QLatin1String("riseIn"))
        return PageKind::riseIn;
    if (name == QLatin1String("standard"))
        return PageKind::standard;
    return PageKind::instant;
}

QString transitionName(PageKind kind)
{
    switch (kind) {
    case PageKind::instant:
        return QStringLiteral("instant");
    case PageKind::riseIn:
        return QStringLiteral("riseIn");
    case PageKind::standard:
        break;
    }
    return QStringLiteral("standard");
}

} // namespace

KeyedItem pageStackItem(const RouterEntry &entry)
{
    const auto &page = entry.page;
    const auto transition = transitionFor(page.kind);
    // Instant pages get 0 for both durations, whatever transitionFor holds for them.
    const bool animated = page.kind != PageKind::instant;
    return {page.key,
            {{PageStack::NameRole, page.name.value_or(QString())},
             {PageStack::ScreenRole, page.screen.name},
             {PageStack::ArgumentsRole, page.screen.arguments},
             {PageStack::LocationRole, entry.state.uri},
             {PageStack::AnimatedRole, animated},
             {PageStack::EnterDurationRole, animated ? int(transition.duration.count()) : 0},
             {PageStack::ExitDurationRole, animated ? int(transition.reverseDuration.count()) : 0},
             {PageStack::ShellIndexRole, entry.shellIndex},
             {PageStack::TransitionRole, transitionName(page.kind)},
             {PageStack::LeavingRole, false}}};
}

namespace {

// The history after a change is the one before with its top page gone.
bool isPopOf(const std::vector<KeyedItem> &before, const std::vector<KeyedItem> &after)
{
    // An empty history is no pop, so the last page going leaves no exiting row. Otherwise [A, B,
    // C] to [A, B] counts, while [A, B, C] to [A, D] fails on the second key.
    if (after.empty() || after.size() + 1 != before.size())
        return false;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i].key != after[i].key)
            return false;
    }
    return true;
}

} // namespace

PageStack::PageStack(Router *router, QObject *parent) : KeyedListModel(pageRoles(), parent), m_router(router)
{
    if (router)
        connect(router, &Router::locationChanged, this, &PageStack::sync);
    // The signal reports later changes only, so the present history is read here.
    sync();
}

void PageStack::setExitMotion(Scheduler *scheduler, std::function<bool()> reducedMotion, int standardExitMs)
{
    m_scheduler = scheduler;
    m_reducedMotion = std::move(reducedMotion);
    m_standardExitMs = standardExitMs;
}

QString PageStack::currentKey() const
{
    // With three rows and the last one leaving, the index is 3 - 2 = 1, the page beneath it.
    const int top = count() - (m_leaving ? 2 : 1);
    return keyAt(top);
}

bool PageStack::pop()
{
    return m_router && m_router->pop();
}

int PageStack::exitDurationOf(const KeyedItem &item) const
{
    // A 0 here also keeps sync from using m_scheduler while it is null.
    if (!m_scheduler || (m_reducedMotion && m_reducedMotion()))
        return 0;
    if (item.values.value(TransitionRole).toString() == QLatin1String("standard"))
        return m_standardExitMs;
    return item.values.value(ExitDurationRole).toInt();
}

void PageStack::sync()
{
    if (!m_router)
        return;
    // Taken before m_leaving is reset, since currentKey needs it to match the rows still in the
    // model.
    const QString before = currentKey();
    std::vector<KeyedItem> previous = items();
    // The leaving row is not part of the history. Left in, it would make the timer's own sync look
    // like a fresh pop and restart the exit.
    if (m_leaving)
        previous.pop_back();
    std::vector<KeyedItem> next;
    next.reserve(m_router->stack().size() + 1);
    for (const auto &entry : m_router->stack())
        next.push_back(pageStackItem(entry));
    // Whatever was leaving goes now; the page just popped, if any, starts its own exit.
    m_leavingTimer.cancel();
    m_leaving.reset();
    if (isPopOf(previous, next)) {
        KeyedItem popped = previous.back();
        if (const int duration = exitDurationOf(popped); duration > 0) {
            popped.values.insert(LeavingRole, true);
            m_leaving = popped;
            next.push_back(std::move(popped));
            m_leavingTimer = m_scheduler->singleShot(std::chrono::milliseconds(duration), [this] {
                m_leavingTimer.release();
                sync();
            });
        }
    }
    setItems(std::move(next));
    // The end of an exit leaves the current key as it was and so emits nothing.
    if (currentKey() != before)
        emit currentChanged();
}

double PageStack::enterOffsetAt(const QString &transition, double t) const
{
    const PageTransition motion = transitionFor(kindOfTransition(transition));
    if (motion.slideFromY == 0.0)
        return 0.0;
    return motion.slideFromY * (1.0 - motion.slideCurve.transform(std::clamp(t, 0.0, 1.0)));
}

double PageStack::enterOpacityAt(const QString &transition, double t) const
{
    const PageKind kind = kindOfTransition(transition);
    t = std::clamp(t, 0.0, 1.0);
    if (kind == PageKind::standard)
        return t;
    const PageTransition motion = transitionFor(kind);
    // An empty fade span would divide by zero below, so the page is opaque at once.
    if (motion.fadeEnd <= motion.fadeStart)
        return 1.0;
    // For a fade from 0 to 0.6, t = 0.3 gives 0.5, which the curve then maps to the opacity.
    const double within = std::clamp((t - motion.fadeStart) / (motion.fadeEnd - motion.fadeStart), 0.0, 1.0);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(motion.fadeCurve.x1, motion.fadeCurve.y1),
                                QPointF(motion.fadeCurve.x2, motion.fadeCurve.y2), QPointF(1, 1));
    return curve.valueForProgress(within);
}

} // namespace quellory
