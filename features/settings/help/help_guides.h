#pragma once

// The help that ships with the application: eleven guides compiled in, nothing fetched. Icons are
// glyphs of the installed Material Icons font; accent colours are 32-bit ARGB values. Texts mark bold
// spans with "**"; a line break breaks the line and two make a paragraph.

#include "platform/providers/providers.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

enum class HelpCalloutKind { tip, info, note };

struct HelpCodeBlock {
    QString label; // an upper-case caption ("SERVER URL") or a file name ("mcp.json")
    QString text;  // what the user copies
};

struct HelpGuideStep {
    QString title;
    QString text;
    char32_t icon = 0;
    bool iconMirrored = false;
    std::optional<quint32> accent;
    std::optional<QString> example;
};

struct HelpGuideSection {
    QString title;
    std::optional<QString> lead;
    std::vector<HelpCodeBlock> codeBlocks;
    std::vector<HelpGuideStep> steps;
    std::optional<QString> calloutText;
    std::optional<HelpCalloutKind> calloutKind;

    HelpCalloutKind effectiveCalloutKind() const { return calloutKind.value_or(HelpCalloutKind::tip); }
};

struct HelpGuide {
    QString slug;
    char32_t icon = 0;
    bool iconMirrored = false;
    QString title;
    QString subtitle;
    std::vector<HelpGuideSection> sections;
};

// Where the texts name the MCP server's address; the pages put the configured address in its place.
inline constexpr auto kMcpAddressMark = "{MCP_ADDRESS}";
// The guide the help center shows first, above "GUIDES".
inline constexpr auto kFeaturedGuideSlug = "productivity-system";

// The catalogue in its fixed order, built once.
const std::vector<HelpGuide> &helpGuides();
// The first guide whose slug is exactly `slug` (case-sensitive); null when none is.
const HelpGuide *findHelpGuide(const QString &slug);

// The service's MCP endpoint: the origin of the service's base address with the path "/mcp".
QString mcpEndpointFor(const QString &serviceBaseUrl);
// Over the window's service configuration.
extern const Provider<QString> mcpEndpointProvider;
QString withMcpAddress(QString text, const QString &address);

// One run of a marked-up text.
struct HelpTextRun {
    QString text;
    bool bold = false;
    friend bool operator==(const HelpTextRun &, const HelpTextRun &) = default;
};
// The text split at every "**": the second, fourth, ... pieces are bold; empty pieces are dropped.
std::vector<HelpTextRun> helpTextRuns(const QString &text);
// The same as rich text for a view that draws it: escaped, bold runs in <b>, line breaks as <br>.
QString helpTextHtml(const QString &text);

// "1 section", "11 sections".
QString helpSectionCountText(int count);

// "Tip", "Info", "Note", and the kind's colour as "#RRGGBB".
QString helpCalloutLabel(HelpCalloutKind kind);
QString helpCalloutColor(HelpCalloutKind kind);
// The kind's icon, a glyph of the installed Material Icons font.
char32_t helpCalloutIcon(HelpCalloutKind kind);

} // namespace quellory
