/*
 * Serves the compiled-in help catalogue and turns its marked-up texts into what the pages display.
 * The catalogue is looked up by slug; a text first gets the MCP address filled in, then is split
 * into runs and written as rich text. The callout functions give each kind its label, colour and
 * icon.
 */
#include "features/settings/help/help_guides.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"

#include <QUrl>

namespace quellory {

std::vector<HelpGuide> buildHelpCatalogue();

const std::vector<HelpGuide> &helpGuides()
{
    // Built on the first call and kept until the program ends, so pointers from findHelpGuide()
    // stay valid.
    static const std::vector<HelpGuide> catalogue = buildHelpCatalogue();
    return catalogue;
}

const HelpGuide *findHelpGuide(const QString &slug)
{
    for (const HelpGuide &guide : helpGuides()) {
        if (guide.slug == slug)
            return &guide;
    }
    return nullptr;
}

QString mcpEndpointFor(const QString &serviceBaseUrl)
{
    QUrl url(serviceBaseUrl);
    // Replaces the whole path: a base path of "/api" becomes "/mcp", not "/api/mcp".
    url.setPath(QStringLiteral("/mcp"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString();
}

const Provider<QString> mcpEndpointProvider(QStringLiteral("mcpEndpointProvider"), [](Ref &ref) {
    const auto config = ref.watch(apiConfigProvider);
    // Empty while there is no service configuration; watching it recomputes the address when it
    // changes.
    return config ? mcpEndpointFor(config->baseUrl()) : QString();
});

QString withMcpAddress(QString text, const QString &address)
{
    return text.replace(QString::fromLatin1(kMcpAddressMark), address);
}

std::vector<HelpTextRun> helpTextRuns(const QString &text)
{
    std::vector<HelpTextRun> runs;
    const QStringList pieces = text.split(QStringLiteral("**"));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Empty pieces are dropped but still counted, which keeps bold on the odd indexes: "**A**
        // b" splits into "", "A" and " b", and A at index 1 is bold. An unclosed mark makes the
        // rest bold.
        if (!pieces[i].isEmpty())
            runs.push_back({pieces[i], i % 2 == 1});
    }
    return runs;
}

QString helpTextHtml(const QString &text)
{
    QString html;
    for (const HelpTextRun &run : helpTextRuns(text)) {
        // Escaping must come before the tags are added, or they would show as text.
        QString escaped = run.text.toHtmlEscaped();
        escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        html += run.bold ? QStringLiteral("<b>") + escaped + QStringLiteral("</b>") : escaped;
    }
    return html;
}

QString helpSectionCountText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" section") : QStringLiteral(" sections"));
}

QString helpCalloutLabel(HelpCalloutKind kind)
{
    switch (kind) {
    case HelpCalloutKind::info:
        return QStringLiteral("Info");
    case HelpCalloutKind::note:
        return QStringLiteral("Note");
    case HelpCalloutKind::tip:
        break;
    }
    return QStringLiteral("Tip");
}

QString helpCalloutColor(HelpCalloutKind kind)
{
    switch (kind) {
    case HelpCalloutKind::info:
        return QStringLiteral("#3E5766");
    case HelpCalloutKind::note:
        return QStringLiteral("#7A8560");
    case HelpCalloutKind::tip:
        break;
    }
    return QStringLiteral("#E2725B");
}

char32_t helpCalloutIcon(HelpCalloutKind kind)
{
    switch (kind) {
    case HelpCalloutKind::info:
        return 0xE88E; // info
    case HelpCalloutKind::note:
        return 0xE745; // edit_note
    case HelpCalloutKind::tip:
        break;
    }
    return 0xE0F0; // lightbulb
}

} // namespace quellory
