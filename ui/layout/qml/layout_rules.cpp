/*
 * Answers layout questions from QML by converting its loose values into arguments for the rule
 * functions and turning the resulting structs into maps with string keys. Negative counts and
 * missing labels become empty optionals on the way in. LayoutRules keeps no state between calls.
 * PageScrollStack does: it holds weak pointers in the order they were pushed, so a destroyed view
 * drops out of its answers without being removed first.
 */
#include "ui/layout/qml/layout_rules.h"

#include "ui/layout/header_rules.h"
#include "ui/layout/layout_boxes.h"

#include <QFontMetricsF>

#include <algorithm>

namespace quellory {

namespace {

// Only negative values mean none: -1 gives an empty optional, while 0 stays a real count.
std::optional<int> countOrNone(int value)
{
    return value < 0 ? std::nullopt : std::optional(value);
}

QVariantMap optionMap(const SortMenuOption &option)
{
    return {{QStringLiteral("key"), option.key},
            {QStringLiteral("label"), option.label},
            {QStringLiteral("description"), option.description},
            {QStringLiteral("glyph"), option.glyph},
            {QStringLiteral("mirrored"), option.mirrored}};
}

} // namespace

double LayoutRules::textWidth(const QFont &font, const QString &text) const
{
    // The advance is where following text would start, which can differ from the bounds of the
    // painted glyphs.
    return QFontMetricsF(font).horizontalAdvance(text);
}

QVariantMap LayoutRules::cardGrid(double crossExtent, double aspectRatio) const
{
    const CardGridMetrics metrics = cardGridMetrics(crossExtent, aspectRatio);
    return {{QStringLiteral("columns"), metrics.columns},
            {QStringLiteral("tileWidth"), metrics.tileWidth},
            {QStringLiteral("tileHeight"), metrics.tileHeight},
            {QStringLiteral("mainStep"), metrics.mainStep},
            {QStringLiteral("crossStep"), metrics.crossStep}};
}

// Uses the same metrics and offset functions as the card grid item, so positions match its tiles
// for equal inputs. The column count must not be 0, as it divides the index.
double LayoutRules::cardGridX(double crossExtent, double aspectRatio, int index, bool rightToLeft) const
{
    const CardGridMetrics metrics = cardGridMetrics(crossExtent, aspectRatio);
    return cardGridCrossOffset(metrics, crossExtent, index % metrics.columns, rightToLeft);
}

double LayoutRules::cardGridY(double crossExtent, double aspectRatio, int index) const
{
    const CardGridMetrics metrics = cardGridMetrics(crossExtent, aspectRatio);
    // The integer division must come first, since it yields the row: index 5 in 3 columns is row
    // 1, one mainStep down.
    return (index / metrics.columns) * metrics.mainStep;
}

bool LayoutRules::sameValue(const QVariant &a, const QVariant &b) const
{
    // The validity check keeps an undefined value apart from one that is set; two undefined values
    // are equal.
    return a.isValid() == b.isValid() && a == b;
}

double LayoutRules::wheelScrolled(double position, double pixelDelta, double angleDelta, int lines, double min,
                                  double max) const
{
    // A full notch is 120 units. With an angle of -120 and 3 lines the delta is -72, which moves
    // position 100 to 172. A line count below 1 is taken as 1.
    const double delta = pixelDelta != 0 ? pixelDelta : angleDelta / 120.0 * std::max(1, lines) * 24.0;
    // std::clamp needs its upper bound not to be below the lower one, so a max under min is raised
    // to it and the position stays at min.
    return std::clamp(position - delta, min, std::max(min, max));
}

QString LayoutRules::headerProgressSlot(int done, int total, bool loading) const
{
    // The namespace is spelled out because this method has the same name and would hide the free
    // function. The other forwarding methods do it for the same reason.
    switch (quellory::headerProgressSlot(countOrNone(done), countOrNone(total), loading)) {
    case HeaderProgressSlot::counts:
        return QStringLiteral("counts");
    case HeaderProgressSlot::loading:
        return QStringLiteral("loading");
    case HeaderProgressSlot::custom:
        break;
    }
    return QStringLiteral("custom");
}

QVariantMap LayoutRules::regularHeaderBody(double width, double minTitleWidth, bool hasProgress,
                                           bool hasActions) const
{
    const RegularHeaderBody body = quellory::regularHeaderBody(width, minTitleWidth, hasProgress, hasActions);
    return {{QStringLiteral("hasTrailing"), body.hasTrailing},
            {QStringLiteral("stacked"), body.stacked},
            {QStringLiteral("sideBySide"), body.sideBySide},
            {QStringLiteral("trailingTopPadding"), body.trailingTopPadding},
            {QStringLiteral("trailingGap"), body.trailingGap}};
}

double LayoutRules::collapsedSidebarInset(bool compact, bool underTitleStrip, bool sidebarCollapsed,
                                          double leftPadding) const
{
    return quellory::collapsedSidebarInset(compact, underTitleStrip, sidebarCollapsed, leftPadding);
}

QString LayoutRules::sectionCountLabel(int count, const QVariant &countLabel) const
{
    // QML undefined arrives as an invalid variant and null as a null one; both mean no label.
    // Other values are turned into text, so the number 5 becomes "5".
    const std::optional<QString> label =
        countLabel.isValid() && !countLabel.isNull() ? std::optional(countLabel.toString()) : std::nullopt;
    return quellory::sectionCountLabel(countOrNone(count), label);
}

double LayoutRules::sectionTitleReserve(double countLabelWidth) const
{
    return quellory::sectionTitleReserve(countLabelWidth);
}

QString LayoutRules::sectionToggleLabel(const QString &title, bool collapsed) const
{
    return quellory::sectionToggleLabel(title, collapsed);
}

QVariantMap LayoutRules::sortMenu(const QString &name) const
{
    const auto menu = sortMenuNamed(name);
    if (!menu)
        return {};
    QVariantList groups;
    for (const auto &group : menu->groups) {
        QVariantList options;
        for (const auto &option : group)
            options.append(optionMap(option));
        // Wrapped in a QVariant so that the group stays one nested list. Appending the list itself
        // would add its options one by one and lose the grouping.
        groups.append(QVariant(options));
    }
    return {{QStringLiteral("tooltip"), menu->tooltip},
            {QStringLiteral("hasDescriptions"), menu->hasDescriptions},
            {QStringLiteral("groups"), groups}};
}

QString LayoutRules::sortMenuTooltip(const QString &name) const
{
    const auto menu = sortMenuNamed(name);
    return menu ? menu->tooltip : QString();
}

bool LayoutRules::sortMenuActive(const QString &name, const QString &current) const
{
    const auto menu = sortMenuNamed(name);
    // An unknown menu name is simply not active.
    return menu && menu->active(current);
}

QString LayoutRules::sortMenuLabel(const QString &name, const QString &current) const
{
    const auto menu = sortMenuNamed(name);
    return menu ? menu->triggerLabel(current) : QString();
}

QObject *PageScrollStack::top() const
{
    // Searches from the end, where the newest views are, and skips those already destroyed.
    for (auto it = m_views.crbegin(); it != m_views.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

int PageScrollStack::depth() const
{
    // Destroyed views may still have entries, so the list size could be too high.
    return static_cast<int>(std::count_if(m_views.cbegin(), m_views.cend(), [](const auto &view) { return !view.isNull(); }));
}

void PageScrollStack::push(QObject *view)
{
    if (!view)
        return;
    // A view pushed twice gets two entries; remove() takes out both.
    m_views.append(view);
    emit topChanged();
}

void PageScrollStack::remove(QObject *view)
{
    const QObject *before = top();
    // Entries of destroyed views are cleared out along the way.
    m_views.removeIf([view](const QPointer<QObject> &entry) { return entry.isNull() || entry.data() == view; });
    // A view already destroyed arrives from QML as null. top() skipped it before the removal too,
    // so the comparison shows no change and the signal is sent regardless.
    if (top() != before || view == nullptr)
        emit topChanged();
}

} // namespace quellory
