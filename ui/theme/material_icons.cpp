#include "ui/theme/material_icons.h"

#include <QHash>

#include <array>

namespace quellory {
namespace {

// Labels identify the icons; no view shows them.
constexpr std::array<KnownIcon, 25> kKnownIcons{{
    {"Folder", 61585, 58055},   {"Work", 59124, 59715},          {"Home", 61703, 58136},
    {"Personal", 57948, 57948}, {"Education", 62268, 58713},     {"Fitness", 57997, 58276},
    {"Finance", 57522, 57895},  {"Travel", 61573, 57966},        {"Development", 57718, 59503},
    {"Creative", 61186, 57775}, {"Shopping", 62335, 59404},      {"Dining", 62230, 984763},
    {"Coffee", 61813, 58342},   {"Reading", 61825, 58345},       {"Music", 61947, 58378},
    {"Outdoors", 62044, 61047}, {"Pets", 62085, 58162},          {"Photography", 61214, 57812},
    {"Gaming", 62410, 58123},   {"Entertainment", 61941, 58702}, {"Business", 61195, 57534},
    {"Team", 61659, 57574},     {"Events", 61487, 57688},        {"Launch", 984659, 984770},
    {"Star", 58877, 59448},
}};

// Design code point -> glyph of the installed font with the nearest meaning. The font has only the
// filled style, so an outlined/selected pair without an outlined glyph shares one glyph.
const MaterialGlyph kGlyphs[] = {
    // The known icons.
    {61585, 0xE2C7, "folder"},
    {59124, 0xE8F9, "work"},
    {61703, 0xE88A, "home"},
    {57948, 0xE7FD, "person"},
    {62268, 0xE80C, "school"},
    {57997, 0xEB43, "fitness_center"},
    {57522, 0xE227, "attach_money"},
    // The count and percentage goal types.
    {0xE640, 0xEAC7, "numbers"},
    {0xF0547, 0xEB58, "percent"},
    {61573, 0xE539, "flight"},
    {57718, 0xE86F, "code"},
    {61186, 0xE40A, "palette"},
    {62335, 0xE8CC, "shopping_cart"},
    {62230, 0xE56C, "restaurant"},
    {61813, 0xE541, "local_cafe"},
    {61825, 0xEA19, "menu_book"},
    {61947, 0xE405, "music_note"},
    {62044, 0xEA63, "park"},
    {62085, 0xE91D, "pets"},
    {61214, 0xE412, "photo_camera"},
    {62410, 0xEA28, "sports_esports"},
    {61941, 0xE02C, "movie"},
    {61195, 0xEB3F, "business_center"},
    {61659, 0xF233, "groups"},
    {61487, 0xE878, "event"},
    {984659, 0xEB9B, "rocket_launch"},
    {58877, 0xE838, "star"},
    // Welcome, navigation destinations, sidebar, drawer and bottom bar.
    {0xF036, 0xE16F, "link_off"},
    {0xF634, 0xE836, "radio_button_unchecked"},
    {0xF635, 0xE86C, "check_circle"},
    {0xF030F, 0xE745, "edit_note"},
    {0xEE36, 0xE2C8, "folder_open"},
    {0xF4BC, 0xE935, "calendar_today"},
    {0xE6D9, 0xE8DF, "today"},
    {0xF126, 0xE156, "inbox"},
    {0xE33A, 0xE156, "inbox"},
    {0xEE8D, 0xEAAA, "arrow_circle_right"},
    {0xE09B, 0xEAAA, "arrow_circle_right"},
    {0xEFA5, 0xE916, "date_range"},
    {0xE1B6, 0xE916, "date_range"},
    {0xF134, 0xE88B, "hourglass_empty"},
    {0xE34A, 0xE88C, "hourglass_full"},
    {0xE15A, 0xE92D, "check_circle_outline"},
    {0xE159, 0xE86C, "check_circle"},
    {0xF051F, 0xEBCC, "calendar_month"},
    {0xF06BB, 0xEBCC, "calendar_month"},
    {0xF07B, 0xE16E, "outlined_flag"},
    {0xE28E, 0xE153, "flag"},
    {0xEEDD, 0xE040, "repeat"},
    {0xE0EE, 0xE040, "repeat"},
    {0xEE93, 0xEF42, "article"},
    {0xE0A2, 0xEF42, "article"},
    {0xE488, 0xE7FC, "people_outline"},
    {0xE486, 0xE7FB, "people"},
    {0xE11B, 0xEB3F, "business_center"},
    {0xF0664, 0xE9F4, "hub"},
    {0xF056E, 0xE9F4, "hub"},
    {0xF3E8, 0xF1FC, "sticky_note_2"},
    {0xE605, 0xF1FC, "sticky_note_2"},
    // The editor's callout types tip and note (info has its entry below).
    {0xE37C, 0xE0F0, "lightbulb"},
    {0xE0F4, 0xF1FC, "sticky_note_2"},
    {0xEEA9, 0xE0CB, "chat_bubble_outline"},
    {0xE0B7, 0xE0CA, "chat_bubble"},
    {0xF132, 0xE26A, "insert_chart_outlined"},
    {0xE347, 0xE24B, "insert_chart"},
    {0xF102, 0xE889, "history"},
    {0xE314, 0xE889, "history"},
    {0xF36E, 0xE8B8, "settings"},
    {0xE57F, 0xE8B8, "settings"},
    {0xEEAF, 0xE666, "auto_stories"},
    {0xE0BF, 0xE666, "auto_stories"},
    {0xE2EE, 0xF233, "groups"},
    {0xE402, 0xE87A, "explore"},
    {0xE567, 0xE8B6, "search"},
    {0xEFAE, 0xE85D, "assignment"},
    {0xE497, 0xE7FF, "person_outline"},
    {0xE280, 0xE152, "filter_list"},
    {0xF230, 0xE873, "description"},
    {0xF537, 0xE145, "add"},
    {0xF353, 0xE893, "label_outline"},
    {0xE570, 0xE892, "label"},
    {0xE15F, 0xE5CC, "chevron_right"},
    {0xE3B3, 0xE9BA, "logout"},
    {0xF647, 0xE5CD, "close"},
    // Quick find and the command palette.
    {0xF013D, 0xE8B6, "search"},
    {0xF0589, 0xEB8E, "terminal"},
    {0xE05B, 0xF23A, "add_task"},
    {0xE44A, 0xE89C, "note_add"},
    {0xE66A, 0xE8DF, "today"},
    {0xF051D, 0xE9F4, "hub"},
    {0xE1B0, 0xE51C, "dark_mode"},
    {0xE5F9, 0xE83A, "star_border"},
    {0xE122, 0xE878, "event"},
    {0xE4EF, 0xEA4A, "psychology"},
    {0xE5C5, 0xE65F, "auto_awesome"},
    {0xF7EF, 0xE889, "history"},
    {0xEE82, 0xE149, "archive"},
    {0xF56F, 0xE149, "archive"},
    {0xF02BD, 0xE2C1, "cloud_off"},
    {0xF712, 0xE001, "error_outline"},
    {0xF815, 0xF083, "warning_amber"},
    {0xE156, 0xE5CA, "check"},
    // Toasts, error presentation and notice banners.
    {0xE1BB, 0xE92E, "delete_outline"},
    {0xE33D, 0xE88F, "info_outline"},
    {0xF4AE, 0xF083, "warning_amber"},
    {0xE238, 0xE001, "error_outline"},
    {0xE6EB, 0xE648, "wifi_off"},
    {0xE173, 0xE2C1, "cloud_off"},
    {0xE568, 0xEA76, "search_off"},
    {0xE3B1, 0xE899, "lock_outline"},
    {0xF012B, 0xEF49, "campaign"},
    // Page headers, sort menus and small shared widgets.
    {0xE3DC, 0xE5D2, "menu"},
    {0xF572, 0xE5C4, "arrow_back"},
    // The year in review's busiest hour.
    {0xE03A, 0xE8B5, "schedule"},
    {0xE353, 0xE5CF, "expand_more"},
    {0xE5D2, 0xE164, "sort"},
    {0xE207, 0xE945, "drag_indicator"},
    {0xE5D3, 0xE053, "sort_by_alpha"},
    {0xE21A, 0xE923, "update"},
    {0xE050, 0xE8B5, "schedule"},
    {0xE67F, 0xE8E5, "trending_up"},
    {0xE23E, 0xE878, "event"},
    {0xE355, 0xE5CC, "chevron_right"},
    {0xF720, 0xE5C5, "arrow_drop_down"},
    // The entity kinds' icons (search results, quick find, mentions).
    {0xF006C, 0xE7FD, "person"},
    {0xF157, 0xE574, "category"},
    {0xF00F7, 0xE040, "repeat"},
    {0xF83C, 0xE892, "label"},
    {0xF48F, 0xE8E9, "view_agenda"},
    {0xF5FE, 0xE878, "event"},
    {0xF85A, 0xE157, "link"},
    // The task row's marks and buttons.
    {0xEF64, 0xE2C3, "cloud_upload"},
    {0xF234, 0xE7F5, "notifications_none"},
    {0xE514, 0xE5D5, "refresh"},
    {0xF0347, 0xE949, "vertical_split"},
    {0xF63B, 0xE5CC, "chevron_right"},
    {0xF636, 0xE5CA, "check"},
    {0xE364, 0xE893, "label_outline"},
    // The shared controls: the add row, the clear button and the view-mode switch.
    {0xE047, 0xE145, "add"},
    {0xE16A, 0xE5CD, "close"},
    {0xF028A, 0xE8EF, "view_list"},
    {0xF7C4, 0xE9B0, "grid_view"},
    // The sync banner and the sync button.
    {0xEFD4, 0xE875, "dns"},
    {0xEF61, 0xE2C1, "cloud_off"},
    {0xE62F, 0xE627, "sync"},
    // The month and schedule pickers.
    {0xE15E, 0xE5CB, "chevron_left"},
    {0xE163, 0xE061, "fiber_manual_record"},
    {0xF02E, 0xE8B5, "schedule"},
    // The trash's restore button, and the archived items' page and buttons.
    {0xF318, 0xE8B3, "restore"},
    {0xE149, 0xE149, "archive"},
    {0xE169, 0xE169, "unarchive"},
    // The customize pages' remove and reset controls.
    {0xE518, 0xE15D, "remove_circle_outline"},
    {0xF00E9, 0xF053, "restart_alt"},
    // The task lists' day jump, filter notice, deadline badges and drop placeholder.
    {0xEF11, 0xE878, "event"},
    {0xF05FA, 0xE152, "filter_list"},
    {0xE072, 0xE153, "flag"},
    {0xEE66, 0xE16E, "outlined_flag"},
    {0xF01AB, 0xE168, "move_to_inbox"},
    // The habits' streak chip.
    {0xE80E, 0xE80E, "whatshot"},
    // The knowledge categories' chips.
    {0xE491, 0xE7FD, "person"},
    {0xE683, 0xE429, "tune"},
    {0xE6F2, 0xE8F9, "work"},
    {0xE2EB, 0xE7FB, "people"},
    {0xE2A3, 0xE2C7, "folder"},
    {0xE25B, 0xE87D, "favorite"},
    {0xE33C, 0xE0F0, "lightbulb"},
    // The knowledge and Looking Back pages.
    {0xEA4A, 0xEA4A, "psychology"},
    {0xF0C5, 0xF0C5, "fact_check"},
    {0xE5D4, 0xE5D4, "more_vert"},
    {0xE5D5, 0xE5D5, "refresh"},
    {0xE5CE, 0xE5CE, "expand_less"},
    {0xE5CF, 0xE5CF, "expand_more"},
    {0xE000, 0xE000, "error"},
    {0xF10D, 0xF10D, "push_pin"},
    {0xE872, 0xE872, "delete"},
    {0xE16C, 0xE16C, "delete_sweep"},
    {0xE145, 0xE145, "add"},
    {0xE3C9, 0xE3C9, "edit"},
    {0xE88E, 0xE88E, "info"},
    {0xE8E5, 0xE8E5, "trending_up"},
    {0xE877, 0xE877, "done_all"},
    {0xE889, 0xE889, "history"},
    {0xE873, 0xE873, "description"},
    {0xE86C, 0xE86C, "check_circle"},
    {0xE153, 0xE153, "flag"},
    {0xE5E1, 0xE5E1, "arrow_forward_ios"},
    {0xE8DC, 0xE8DC, "thumb_up"},
    {0xE8DB, 0xE8DB, "thumb_down"},
    // The statistics page: streak tiles and achievement medals.
    {0xE392, 0xEF55, "local_fire_department"},
    {0xF01A, 0xEA23, "emoji_events"},
    {0xE6E3, 0xE80E, "whatshot"},
    {0xE596, 0xE9E0, "shield"},
    {0xE22C, 0xEA23, "emoji_events"},
    {0xE1F7, 0xE877, "done_all"},
    {0xE3B9, 0xE400, "looks_one"},
    {0xE3E7, 0xEA3F, "military_tech"},
    {0xF05AE, 0xE7AF, "workspace_premium"},
    {0xF04ED, 0xEAD5, "diamond"},
    {0xE4EC, 0xE645, "priority_high"},
    {0xE556, 0xE8B5, "schedule"},
    {0xE662, 0xE425, "timer"},
    {0xE532, 0xE56C, "restaurant"},
    // The date page's header of kinds it does not know.
    {0xE380, 0xE574, "category"},
    // Attachments: the kinds of file, the section header and the tile menu.
    {0xE332, 0xE3F4, "image"},
    {0xE4C0, 0xE415, "picture_as_pdf"},
    {0xE1BF, 0xE873, "description"},
    {0xE63A, 0xE265, "table_chart"},
    {0xE5C0, 0xE41B, "slideshow"},
    {0xF0509, 0xE149, "archive"},
    {0xF04C4, 0xE3A1, "audiotrack"},
    {0xF0598, 0xE02C, "movie"},
    {0xE342, 0xE24D, "insert_drive_file"},
    {0xE0B1, 0xE226, "attach_file"},
    {0xE404, 0xE5D4, "more_vert"},
    {0xE201, 0xE2C4, "file_download"},
    {0xE1B9, 0xE872, "delete"},
    // The notes list: the pinned group's and the pin mark's pin, and "Save as filter".
    {0xE4F4, 0xF10D, "push_pin"},
    {0xEEE0, 0xE161, "save"},
    // The connections map's toolbar and detail panel.
    {0xE56B, 0xE56B, "zoom_out_map"},
    {0xE89E, 0xE89E, "open_in_new"},
};

struct Index {
    QHash<int, const MaterialGlyph *> glyphs;
    QHash<qint64, const KnownIcon *> current;
    QHash<qint64, const KnownIcon *> older;
};

const Index &index()
{
    // Built once, on first use.
    static const Index built = [] {
        Index i;
        for (const MaterialGlyph &g : kGlyphs)
            i.glyphs.insert(g.codePoint, &g);
        for (const KnownIcon &icon : kKnownIcons) {
            i.current.insert(icon.codePoint, &icon);
            i.older.insert(icon.olderCodePoint, &icon);
        }
        return i;
    }();
    return built;
}

IconCatalogueLookup &catalogueLookup()
{
    static IconCatalogueLookup lookup;
    return lookup;
}

} // namespace

QString IconGlyph::text() const
{
    return QString::fromUcs4(&glyph, 1);
}

IconGlyph KnownIcon::icon() const
{
    return *materialIcon(codePoint);
}

std::span<const KnownIcon> knownIcons()
{
    return kKnownIcons;
}

std::span<const MaterialGlyph> materialGlyphTable()
{
    return kGlyphs;
}

std::optional<IconGlyph> materialIcon(int codePoint)
{
    const MaterialGlyph *found = index().glyphs.value(codePoint);
    if (!found)
        return std::nullopt;
    return IconGlyph{kMaterialIconsFamily, found->glyph};
}

QString materialIconText(int codePoint)
{
    const auto icon = materialIcon(codePoint);
    return icon ? icon->text() : QString();
}

QString materialIconTextNamed(const QString &name)
{
    // Menus name a few glyphs that no design code point stands for.
    static const QHash<QString, char32_t> extra = {
        {QStringLiteral("undo"), 0xE166},        {QStringLiteral("wb_sunny"), 0xE430},
        {QStringLiteral("inventory_2"), 0xE1A1}, {QStringLiteral("edit"), 0xE3C9},
        {QStringLiteral("drive_file_move"), 0xE675}, {QStringLiteral("content_copy"), 0xE14D},
        {QStringLiteral("delete"), 0xE872},      {QStringLiteral("north_west"), 0xF1E2},
        {QStringLiteral("skip_next"), 0xE044},   {QStringLiteral("check_box"), 0xE834},
        {QStringLiteral("push_pin"), 0xF10D},
        // The no-icon cell of an item card's icon grid.
        {QStringLiteral("block"), 0xE14B},
        // The settings pages' rows and categories.
        {QStringLiteral("desktop_windows"), 0xE30C}, {QStringLiteral("tune"), 0xE429},
        {QStringLiteral("help_outline"), 0xE8FD}, {QStringLiteral("keyboard"), 0xE312},
        {QStringLiteral("open_in_new"), 0xE89E}, {QStringLiteral("security"), 0xE32A},
        {QStringLiteral("mail_outline"), 0xE0E1}, {QStringLiteral("extension"), 0xE87B},
        {QStringLiteral("replay"), 0xE042},      {QStringLiteral("file_download"), 0xE2C4},
        {QStringLiteral("file_upload"), 0xE2C6}, {QStringLiteral("gavel"), 0xE90E},
        {QStringLiteral("event_note"), 0xE616},  {QStringLiteral("language"), 0xE894},
        {QStringLiteral("visibility_off"), 0xE8F5}, {QStringLiteral("bar_chart"), 0xE26B},
        {QStringLiteral("view_quilt"), 0xE8F1},  {QStringLiteral("vpn_key"), 0xE0DA},
        // The editor's slash menu.
        {QStringLiteral("notes"), 0xE26C},       {QStringLiteral("title"), 0xE264},
        {QStringLiteral("format_list_bulleted"), 0xE241}, {QStringLiteral("format_list_numbered"), 0xE242},
        {QStringLiteral("arrow_right"), 0xE5DF}, {QStringLiteral("format_quote"), 0xE244},
        {QStringLiteral("horizontal_rule"), 0xF108}, {QStringLiteral("style"), 0xE41D},
        {QStringLiteral("lightbulb"), 0xE0F0},
        // The people pages.
        {QStringLiteral("more_horiz"), 0xE5D3},  {QStringLiteral("business"), 0xE0AF},
        // The assistant panel.
        {QStringLiteral("stop"), 0xE047},        {QStringLiteral("send"), 0xE163},
        {QStringLiteral("pause"), 0xE034},       {QStringLiteral("eco"), 0xEA35},
        {QStringLiteral("phone"), 0xE0CD},       {QStringLiteral("account_tree"), 0xE97A},
    };
    if (const auto found = extra.constFind(name); found != extra.constEnd())
        return IconGlyph{kMaterialIconsFamily, *found}.text();
    for (const MaterialGlyph &glyph : kGlyphs) {
        if (name == QLatin1String(glyph.glyphName))
            return IconGlyph{kMaterialIconsFamily, glyph.glyph}.text();
    }
    return {};
}

const KnownIcon *iconForCodePoint(std::optional<qint64> codePoint)
{
    if (!codePoint)
        return nullptr;
    if (const KnownIcon *icon = index().current.value(*codePoint))
        return icon;
    return index().older.value(*codePoint);
}

IconGlyph iconForStoredCodePoint(const std::optional<QString> &value,
                                 const std::optional<IconGlyph> &defaultIcon)
{
    if (value && !value->isEmpty() && catalogueLookup()) {
        if (auto glyph = catalogueLookup()(*value))
            return *glyph;
    }
    std::optional<qint64> codePoint;
    if (value) {
        bool ok = false;
        const qint64 parsed = value->toLongLong(&ok, 10);
        if (ok)
            codePoint = parsed;
    }
    if (const KnownIcon *icon = iconForCodePoint(codePoint))
        return icon->icon();
    return defaultIcon ? *defaultIcon : kKnownIcons.front().icon();
}

void installIconCatalogueLookup(IconCatalogueLookup lookup)
{
    catalogueLookup() = std::move(lookup);
}

} // namespace quellory
