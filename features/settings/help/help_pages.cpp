/*
 * Prepares the help center, a single guide and its copyable code blocks for the view. Cards and
 * sections are built once in the constructors from the fixed catalogue, so only two things change
 * later: a block's copied state and the back-to-top button. Navigation and the clipboard go
 * through the seams, and navigation without a matching function does nothing.
 */
#include "features/settings/help/help_pages.h"

#include <QColor>
#include <QPointer>
#include <QVariantMap>

namespace quellory {

namespace {

QString glyph(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

QVariantMap guideCard(const HelpGuide &guide)
{
    return {{QStringLiteral("slug"), guide.slug},
            {QStringLiteral("title"), guide.title},
            {QStringLiteral("subtitle"), guide.subtitle},
            {QStringLiteral("icon"), glyph(guide.icon)},
            {QStringLiteral("mirrored"), guide.iconMirrored},
            {QStringLiteral("sectionCount"), helpSectionCountText(int(guide.sections.size()))}};
}

QString accentText(const std::optional<quint32> &accent)
{
    // The name in HexRgb form leaves out alpha, so 0xFFE2725B becomes "#E2725B". A step without an
    // accent gives an empty string.
    return accent ? QColor::fromRgba(*accent).name(QColor::HexRgb).toUpper() : QString();
}

QVariantMap stepMap(const HelpGuideStep &step, const QString &address)
{
    return {{QStringLiteral("title"), step.title},
            {QStringLiteral("textHtml"), helpTextHtml(withMcpAddress(step.text, address))},
            {QStringLiteral("icon"), glyph(step.icon)},
            {QStringLiteral("mirrored"), step.iconMirrored},
            {QStringLiteral("accent"), accentText(step.accent)},
            {QStringLiteral("example"), step.example.value_or(QString())}};
}

} // namespace

HelpCenterModel::HelpCenterModel(HelpPageSeams seams, QObject *parent) : QObject(parent), m_seams(std::move(seams))
{
    for (const HelpGuide &guide : helpGuides()) {
        // The featured guide is kept out of the list so that it is not shown twice; the others
        // keep the catalogue's order.
        if (guide.slug == QLatin1String(kFeaturedGuideSlug))
            m_featured = guideCard(guide);
        else
            m_guides.append(guideCard(guide));
    }
}

void HelpCenterModel::openGuide(const QString &slug)
{
    if (m_seams.push)
        m_seams.push(QStringLiteral("/settings/help/") + slug);
}

void HelpCenterModel::back()
{
    if (m_seams.go)
        m_seams.go(QStringLiteral("/settings"));
}

HelpCodeBlockModel::HelpCodeBlockModel(HelpCodeBlock block, Scheduler &scheduler,
                                       std::function<void(const QString &)> copy, QObject *parent)
    : QObject(parent), m_block(std::move(block)), m_scheduler(scheduler), m_copy(std::move(copy))
{
}

void HelpCodeBlockModel::copy()
{
    if (m_copy)
        m_copy(m_block.text);
    // A second signal follows when the timer runs out, so the view can show the copied state for
    // the length of kCopiedFor and then drop it.
    m_copied = true;
    emit copiedChanged();
    // The timer goes with the block, so a block no longer shown changes nothing.
    m_reset = m_scheduler.singleShot(kCopiedFor, [this] {
        m_copied = false;
        emit copiedChanged();
    });
}

HelpGuideModel::HelpGuideModel(const QString &slug, const QString &mcpAddress, Scheduler &scheduler,
                               HelpPageSeams seams, QObject *parent)
    : QObject(parent), m_guide(findHelpGuide(slug)), m_seams(std::move(seams))
{
    // An unknown slug leaves the model without sections instead of failing.
    if (!m_guide)
        return;
    int number = 0;
    for (const HelpGuideSection &section : m_guide->sections) {
        QVariantList blocks;
        for (const HelpCodeBlock &block : section.codeBlocks) {
            // The address is filled in before the block is made, so the text shown and the text
            // copied are the same.
            HelpCodeBlock shown{block.label, withMcpAddress(block.text, mcpAddress)};
            // The list holds plain pointers; the guide model, as parent, owns the blocks and
            // deletes them with itself.
            blocks.append(QVariant::fromValue<QObject *>(
                new HelpCodeBlockModel(std::move(shown), scheduler, m_seams.copyToClipboard, this)));
        }
        QVariantList steps;
        for (const HelpGuideStep &step : section.steps)
            steps.append(stepMap(step, mcpAddress));
        // A section that names no kind counts as a tip. Label, colour and icon are therefore set
        // even without a callout, and only an empty "calloutHtml" tells that there is none.
        const HelpCalloutKind kind = section.effectiveCalloutKind();
        m_sections.append(QVariantMap{
            {QStringLiteral("title"), section.title},
            {QStringLiteral("number"), QString::number(++number) + QLatin1Char('.')},
            {QStringLiteral("leadHtml"), helpTextHtml(withMcpAddress(section.lead.value_or(QString()), mcpAddress))},
            {QStringLiteral("codeBlocks"), blocks},
            {QStringLiteral("steps"), steps},
            {QStringLiteral("calloutHtml"), helpTextHtml(section.calloutText.value_or(QString()))},
            {QStringLiteral("calloutLabel"), helpCalloutLabel(kind)},
            {QStringLiteral("calloutColor"), helpCalloutColor(kind)},
            {QStringLiteral("calloutIcon"), glyph(helpCalloutIcon(kind))}});
    }
}

void HelpGuideModel::setScrollOffset(double offset)
{
    const bool shown = offset > kBackToTopOffset;
    // Scrolling reports many offsets, but the signal is sent only when the threshold is crossed.
    // An offset exactly at kBackToTopOffset still counts as not shown.
    if (shown == m_backToTop)
        return;
    m_backToTop = shown;
    emit backToTopShownChanged();
}

void HelpGuideModel::back()
{
    if (m_seams.go)
        m_seams.go(QStringLiteral("/settings/help"));
}

} // namespace quellory
