/*
 * Turns fixed tables of icons and keywords into a searchable catalogue, and answers an icon
 * picker's questions about it. The catalogue is built on first use and only read afterwards, so
 * the pointers and views handed out stay valid until static objects are destroyed at exit.
 * Suggestions match the words of a name against the keywords and are then topped up from the first
 * match's category, while browsing filters the same entries by text or category. The two layout
 * functions at the end are pure arithmetic and do not touch the catalogue.
 */
#include "ui/appearance/icon_catalog.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quellory {
namespace {

// One icon in plain constant form; catalog() turns it into an IconEntry. Glyphs may repeat, as
// "sleep" and "hotel" share 0xE53A, so an icon is identified by its name and not by its glyph.
struct CatalogRow {
    const char *name;
    // Position in kCategoryNames, used as an index without a range check, so it must stay within 0
    // to 11.
    int category;
    char32_t glyph; // Material Icons
};

// Each icon on the installed font's glyph nearest in meaning (the glyph's own name beside it).
constexpr CatalogRow kCatalogRows[] = {
    // Movement
    {"running", 0, 0xE566}, // directions_run
    {"walking", 0, 0xE536}, // directions_walk
    {"lifting", 0, 0xEB43}, // fitness_center
    {"meditating", 0, 0xEA78}, // self_improvement
    {"stretching", 0, 0xE92C}, // accessibility_new
    {"cycling", 0, 0xE52F}, // directions_bike
    {"swimming", 0, 0xEB48}, // pool
    {"hiking", 0, 0xE50A}, // hiking
    {"football", 0, 0xEA2F}, // sports_soccer
    {"basketball", 0, 0xEA26}, // sports_basketball
    {"tennis", 0, 0xEA32}, // sports_tennis
    {"martial_arts", 0, 0xEAE9}, // sports_martial_arts
    {"golf", 0, 0xEB45}, // golf_course
    {"volleyball", 0, 0xEA31}, // sports_volleyball
    {"skating", 0, 0xE50B}, // ice_skating
    {"skiing", 0, 0xE509}, // downhill_skiing
    {"rowing", 0, 0xE921}, // rowing
    {"surfing", 0, 0xE515}, // surfing
    {"workout", 0, 0xEBC4}, // sports_gymnastics
    {"sprint", 0, 0xEF6F}, // run_circle
    {"steps", 0, 0xE50E}, // nordic_walking
    // Health & body
    {"water", 1, 0xE798}, // water_drop
    {"hydration", 1, 0xE544}, // local_drink
    {"water_bottle", 1, 0xF1F3}, // sports_bar
    {"brush_teeth", 1, 0xE3AE}, // brush
    {"floss", 1, 0xE14E}, // content_cut
    {"wash_hands", 1, 0xF21F}, // clean_hands
    {"sanitise", 1, 0xF21D}, // sanitizer
    {"shower", 1, 0xF061}, // shower
    {"bath", 1, 0xEA41}, // bathtub
    {"skincare", 1, 0xEF4E}, // face_retouching_natural
    {"self_care", 1, 0xEB4C}, // spa
    {"medication", 1, 0xF033}, // medication
    {"injection", 1, 0xE138}, // vaccines
    {"bedtime", 1, 0xEF44}, // bedtime
    {"sleep", 1, 0xE53A}, // hotel
    {"early_night", 1, 0xEA46}, // nights_stay
    {"heart_rate", 1, 0xEAA2}, // monitor_heart
    {"weigh_in", 1, 0xF039}, // monitor_weight
    {"blood_sugar", 1, 0xEFE4}, // bloodtype
    {"blood", 1, 0xF203}, // water_damage
    {"breathing", 1, 0xEFD8}, // air
    {"eye_care", 1, 0xE8F4}, // visibility
    {"recovery", 1, 0xE3F3}, // healing
    // Food & drink
    {"eat_well", 2, 0xE56C}, // restaurant
    {"breakfast", 2, 0xEB44}, // free_breakfast
    {"lunch", 2, 0xEA61}, // lunch_dining
    {"dinner", 2, 0xEA57}, // dinner_dining
    {"noodles", 2, 0xEA64}, // ramen_dining
    {"rice_bowl", 2, 0xF1F5}, // rice_bowl
    {"protein", 2, 0xEACC}, // egg
    {"bread", 2, 0xEA53}, // bakery_dining
    {"takeaway", 2, 0xEA74}, // takeout_dining
    {"snacks", 2, 0xE57A}, // fastfood
    {"ice_cream", 2, 0xEA69}, // icecream
    {"sweets", 2, 0xE7E9}, // cake
    {"coffee", 2, 0xE541}, // local_cafe
    {"tea", 2, 0xEA1B}, // emoji_food_beverage
    // Limits & quitting
    {"no_smoking", 3, 0xEB4A}, // smoke_free
    {"no_alcohol", 3, 0xF1A5}, // no_drinks
    {"no_snacking", 3, 0xF1A7}, // no_food
    {"drinks", 3, 0xE540}, // local_bar
    {"wine", 3, 0xF1E8}, // wine_bar
    {"beer", 3, 0xF1F3}, // sports_bar
    {"screen_time", 3, 0xE324}, // phone_android
    {"phone_down", 3, 0xE327}, // phonelink_off
    {"no_tv", 3, 0xE647}, // tv_off
    {"notifications_off", 3, 0xE7F6}, // notifications_off
    {"cut_back", 3, 0xE8E3}, // trending_down
    {"avoid", 3, 0xE14B}, // block
    // Mind & learning
    {"read", 4, 0xEA19}, // menu_book
    {"study", 4, 0xE80C}, // school
    {"class", 4, 0xE86E}, // class
    {"language", 4, 0xE894}, // language
    {"translate", 4, 0xE8E2}, // translate
    {"code", 4, 0xE86F}, // code
    {"practice", 4, 0xF0CF}, // model_training
    {"focus", 4, 0xE3B4}, // center_focus_strong
    {"mindfulness", 4, 0xEA78}, // self_improvement
    {"therapy", 4, 0xEA4A}, // psychology
    {"journal", 4, 0xE745}, // edit_note
    {"speaking", 4, 0xE91F}, // record_voice_over
    {"podcast", 4, 0xF048}, // podcasts
    {"music", 4, 0xE405}, // music_note
    {"instrument", 4, 0xE521}, // piano
    // Making things
    {"paint", 5, 0xE40A}, // palette
    {"colour", 5, 0xE3AE}, // brush
    {"draw", 5, 0xE746}, // draw
    {"write", 5, 0xE3C9}, // edit
    {"photograph", 5, 0xE412}, // photo_camera
    {"film", 5, 0xE02C}, // movie
    {"watch", 5, 0xE639}, // live_tv
    {"puzzle", 5, 0xE87B}, // extension
    {"game", 5, 0xEB40}, // casino
    {"gaming", 5, 0xEA28}, // sports_esports
    // Work & money
    {"work", 6, 0xE8F9}, // work
    {"business", 6, 0xEB3F}, // business_center
    {"laptop", 6, 0xE31E}, // laptop
    {"desk", 6, 0xF8F4}, // desk
    {"save_money", 6, 0xE2EB}, // savings
    {"banking", 6, 0xE84F}, // account_balance
    {"bills", 6, 0xEF6E}, // receipt_long
    {"budget", 6, 0xE6C4}, // pie_chart
    {"progress", 6, 0xE8E5}, // trending_up
    {"timebox", 6, 0xE425}, // timer
    {"plan_the_day", 6, 0xE8DF}, // today
    {"review", 6, 0xE560}, // rate_review
    {"science", 6, 0xEA4B}, // science
    {"engineering", 6, 0xEA3D}, // engineering
    {"event", 6, 0xE878}, // event
    // Home & chores
    {"home", 7, 0xE88A}, // home
    {"tidy_up", 7, 0xF0FF}, // cleaning_services
    {"make_the_bed", 7, 0xEFDF}, // bed
    {"sit_down", 7, 0xEFED}, // chair
    {"kitchen", 7, 0xEB47}, // kitchen
    {"laundry", 7, 0xE54A}, // local_laundry_service
    {"clothes", 7, 0xF19E}, // checkroom
    {"ironing", 7, 0xE583}, // iron
    {"clean", 7, 0xEA58}, // dry_cleaning
    {"recycle", 7, 0xE760}, // recycling
    {"declutter", 7, 0xE1A1}, // inventory_2
    {"sort_things", 7, 0xE574}, // category
    {"repairs", 7, 0xF10B}, // handyman
    {"farming", 7, 0xEA79}, // agriculture
    {"shopping", 7, 0xE8CC}, // shopping_cart
    // People & pets
    {"walk_the_dog", 8, 0xE91D}, // pets
    {"kindness", 8, 0xEA70}, // volunteer_activism
    {"someone_you_love", 8, 0xE87D}, // favorite
    {"meet_up", 8, 0xF233}, // groups
    {"friends", 8, 0xE7FB}, // people
    {"family", 8, 0xF1A2}, // family_restroom
    {"community", 8, 0xEA21}, // people_alt
    {"call_someone", 8, 0xE0B0}, // call
    {"message", 8, 0xE0B7}, // chat
    {"write_a_letter", 8, 0xE158}, // mail
    {"give", 8, 0xE8B1}, // redeem
    {"celebrate", 8, 0xEA65}, // celebration
    {"prayer", 8, 0xEA78}, // self_improvement
    // Outdoors & nature
    {"park", 9, 0xEA63}, // park
    {"forest", 9, 0xEA99}, // forest
    {"beach", 9, 0xEB3E}, // beach_access
    {"outside", 9, 0xE406}, // nature
    {"garden", 9, 0xF089}, // yard
    {"plants", 9, 0xE545}, // local_florist
    {"water_plants", 9, 0xF205}, // grass
    {"daylight", 9, 0xE430}, // wb_sunny
    {"cold_water", 9, 0xEB3B}, // ac_unit
    {"on_the_water", 9, 0xE50C}, // kayaking
    {"fresh_air", 9, 0xEFD8}, // air
    // Places & travel
    {"flight", 10, 0xE539}, // flight
    {"train", 10, 0xE570}, // train
    {"driving", 10, 0xE531}, // directions_car
    {"hotel", 10, 0xE53A}, // hotel
    {"map", 10, 0xE55B}, // map
    {"place", 10, 0xE55F}, // place
    {"apartment", 10, 0xEA40}, // apartment
    {"shop", 10, 0xE8D1}, // store
    {"hospital", 10, 0xE548}, // local_hospital
    {"library", 10, 0xE54B}, // local_library
    {"church", 10, 0xEAAE}, // church
    {"mosque", 10, 0xEAB2}, // mosque
    {"synagogue", 10, 0xEAB0}, // synagogue
    {"temple", 10, 0xEAB3}, // temple_buddhist
    // Marks & milestones
    {"something_new", 11, 0xE031}, // new_releases
    {"favourite", 11, 0xE838}, // star
    {"energy", 11, 0xEA0B}, // bolt
    {"streak", 11, 0xEF55}, // local_fire_department
    {"win", 11, 0xEA23}, // emoji_events
    {"discipline", 11, 0xEB43}, // fitness_center
    {"standard", 11, 0xEA3F}, // military_tech
    {"milestone", 11, 0xE153}, // flag
    {"start", 11, 0xE037}, // play_arrow
    {"idea", 11, 0xE0F0}, // lightbulb
    {"on_time", 11, 0xE8B5}, // schedule
    {"non_negotiable", 11, 0xF013}, // gpp_good
    {"folder", 11, 0xE2C7}, // folder
    {"category", 11, 0xE574}, // category
    {"bookmark", 11, 0xE866}, // bookmark
};

// The order is fixed by the category numbers in the rows above: moving a name here would relabel
// every icon that uses its position. It is also the order that iconCategories() returns.
constexpr const char *kCategoryNames[] = {
    "Movement",     "Health & body", "Food & drink",  "Limits & quitting",
    "Mind & learning", "Making things", "Work & money", "Home & chores",
    "People & pets", "Outdoors & nature", "Places & travel", "Marks & milestones",
};

// Links a word that may occur in an item's name to the icon suggested for it. Several keywords may
// lead to the same icon.
struct Keyword {
    // Must be lower case and made of a to z only, because the words it is compared with are
    // lowered and split at everything else.
    const char *keyword;
    // Must be a name from kCatalogRows: suggestIconsForName dereferences the looked-up entry
    // without testing it for null.
    const char *icon;
};

// Keywords in match order; each names an icon of the set.
constexpr Keyword kKeywords[] = {
    {"teeth", "brush_teeth"}, {"tooth", "brush_teeth"}, {"dentist", "brush_teeth"},
    {"floss", "floss"}, {"water", "water"}, {"drink", "water"}, {"hydrate", "hydration"},
    {"weigh", "weigh_in"}, {"weight", "weigh_in"}, {"scale", "weigh_in"}, {"run", "running"},
    {"jog", "running"}, {"walk", "walking"}, {"steps", "steps"}, {"gym", "lifting"},
    {"lift", "lifting"}, {"workout", "workout"}, {"exercise", "workout"},
    {"stretch", "stretching"}, {"yoga", "meditating"}, {"meditate", "meditating"},
    {"breathe", "breathing"}, {"swim", "swimming"}, {"bike", "cycling"}, {"cycle", "cycling"},
    {"hike", "hiking"}, {"read", "read"}, {"book", "read"}, {"study", "study"},
    {"journal", "journal"}, {"write", "write"}, {"code", "code"}, {"language", "language"},
    {"music", "music"}, {"piano", "instrument"}, {"guitar", "music"}, {"draw", "draw"},
    {"paint", "paint"}, {"photo", "photograph"}, {"picture", "photograph"},
    {"camera", "photograph"}, {"smoke", "no_smoking"}, {"cigarette", "no_smoking"},
    {"alcohol", "no_alcohol"}, {"beer", "beer"}, {"wine", "wine"}, {"sugar", "no_snacking"},
    {"snack", "no_snacking"}, {"phone", "screen_time"}, {"screen", "screen_time"},
    {"scroll", "phone_down"}, {"sleep", "sleep"}, {"bed", "make_the_bed"}, {"wake", "on_time"},
    {"plants", "water_plants"}, {"plant", "water_plants"}, {"garden", "garden"},
    {"dog", "walk_the_dog"}, {"cat", "walk_the_dog"}, {"pet", "walk_the_dog"},
    {"call", "call_someone"}, {"family", "family"}, {"friend", "friends"}, {"laundry", "laundry"},
    {"dishes", "clean"}, {"clean", "clean"}, {"tidy", "tidy_up"}, {"budget", "budget"},
    {"save", "save_money"}, {"money", "bills"}, {"bills", "bills"}, {"work", "work"},
    {"desk", "desk"}, {"vitamin", "medication"}, {"pill", "medication"},
    {"medication", "medication"}, {"skin", "skincare"}, {"shower", "shower"}, {"sun", "daylight"},
    {"outside", "outside"}, {"podcast", "podcast"}, {"eat", "eat_well"}, {"coffee", "coffee"},
    {"tea", "tea"}, {"pray", "prayer"}, {"prayer", "prayer"}, {"travel", "flight"},
    {"shop", "shopping"}, {"game", "gaming"}, {"home", "home"}, {"house", "home"},
    {"apartment", "apartment"}, {"chore", "clean"}, {"errand", "shopping"},
    {"grocery", "shopping"}, {"health", "heart_rate"}, {"healthy", "heart_rate"},
    {"wellness", "self_care"}, {"wellbeing", "self_care"}, {"mind", "mindfulness"},
    {"mindful", "mindfulness"}, {"mindfulness", "mindfulness"}, {"self", "self_care"},
    {"selfcare", "self_care"}, {"mental", "mindfulness"}, {"fitness", "workout"},
    {"sport", "workout"}, {"food", "eat_well"}, {"meal", "eat_well"}, {"diet", "eat_well"},
    {"nutrition", "eat_well"}, {"cook", "kitchen"}, {"recipe", "kitchen"}, {"finance", "banking"},
    {"financial", "banking"}, {"bank", "banking"}, {"tax", "bills"}, {"job", "work"},
    {"career", "work"}, {"office", "work"}, {"business", "business"}, {"research", "science"},
    {"learn", "study"}, {"school", "class"}, {"college", "class"}, {"university", "class"},
    {"kid", "family"}, {"child", "family"}, {"children", "family"}, {"baby", "family"},
    {"parent", "family"}, {"community", "community"}, {"volunteer", "community"},
    {"charity", "give"}, {"faith", "prayer"}, {"church", "church"}, {"hobby", "puzzle"},
    {"trip", "flight"}, {"vacation", "flight"}, {"cars", "driving"}, {"vehicle", "driving"},
    {"driving", "driving"},
};

// Derives the display text from the icon name: "martial_arts" becomes "Martial arts". The two
// names handled first are those for which this rule would give "No tv" and "Non negotiable".
QString labelFor(const QString &name)
{
    if (name == u"no_tv")
        return QStringLiteral("No TV");
    if (name == u"non_negotiable")
        return QStringLiteral("Non-negotiable");
    QString label = name;
    label.replace(u'_', u' ');
    // Indexes the first character, so the name must not be empty.
    label[0] = label[0].toUpper();
    return label;
}

struct Catalog {
    std::vector<IconEntry> entries;
    QStringList categories;
    // Maps a name to its index in entries. An index stays right while the vector grows and moves
    // its elements during the build, which a pointer would not.
    QHash<QString, int> byName;
};

const Catalog &catalog()
{
    // A function-local static is initialised once, on the first call, and the language makes that
    // initialisation thread-safe. Later calls return the same object.
    static const Catalog built = [] {
        Catalog c;
        for (const char *category : kCategoryNames)
            c.categories.append(QString::fromUtf8(category));
        for (const CatalogRow &row : kCatalogRows) {
            const QString name = QLatin1String(row.name);
            // The size is read before the push below, so it equals the position the new entry will
            // get: 0 for the first row, 1 for the second. Names must be unique, since a repeated
            // one would replace the index of the earlier row while both rows stayed in the list.
            c.byName.insert(name, int(c.entries.size()));
            // Reads the category text by number, which is why the categories are filled before
            // this loop.
            c.entries.push_back({name, labelFor(name), c.categories[row.category],
                                 IconGlyph{kMaterialIconsFamily, row.glyph}});
        }
        return c;
    }();
    return built;
}

// Compares names only, with a linear scan over the suggestion lists it is given.
bool contains(const QList<IconEntry> &entries, const QString &name)
{
    return std::ranges::any_of(entries, [&](const IconEntry &entry) { return entry.name == name; });
}

} // namespace

// A view into the static vector in table order, which keeps the icons of a category together. The
// fill-up and browser loops pass that order on to their results.
std::span<const IconEntry> iconCatalog()
{
    return catalog().entries;
}

const QStringList &iconCategories()
{
    return catalog().categories;
}

// Returns null for a name outside the catalogue. Otherwise the pointer leads into the static
// catalogue, so the caller does not own it and must not delete it.
const IconEntry *iconEntryByName(const QString &name)
{
    const auto found = catalog().byName.constFind(name);
    return found == catalog().byName.cend() ? nullptr : &catalog().entries[std::size_t(*found)];
}

void installIconCatalogue()
{
    // An unknown key gives an empty optional and not a substitute glyph, so the code that asks can
    // tell that the catalogue has no such name.
    installIconCatalogueLookup([](const QString &key) -> std::optional<IconGlyph> {
        if (const IconEntry *entry = iconEntryByName(key))
            return entry->glyph;
        return std::nullopt;
    });
}

// Tests whether a word is the keyword or a simple inflection of it, going from exact equality
// through spelling changes to added endings. Both arguments must already be in lower case, as the
// comparisons are case-sensitive.
bool keywordMatches(const QString &word, const QString &keyword)
{
    if (word == keyword)
        return true;
    // The keyword without its last letter, for forms that replace that letter. The test for empty
    // is needed because chopped() must not be asked to remove more characters than there are.
    const QString stem = keyword.chopped(keyword.isEmpty() ? 0 : 1);
    // "study" gives the stem "stud", so "studies" matches.
    if (keyword.endsWith(u'y') && word == stem + QStringLiteral("ies"))
        return true;
    // "hike" matches "hiking" through the stem and "hiked" through the added d. The ending list
    // below would find neither: "hiking" does not begin with "hike", and a lone "d" is not among
    // the endings.
    if (keyword.endsWith(u'e') && (word == stem + QStringLiteral("ing") || word == keyword + u'd'))
        return true;
    if (!word.startsWith(keyword))
        return false;
    // The longer endings cover doubled consonants: "running" is "run" plus "ning", and "shopping",
    // "jogging", "swimming" and "petting" work the same way with the other four.
    static const QStringList endings = {
        QStringLiteral("s"),    QStringLiteral("es"),   QStringLiteral("ed"),
        QStringLiteral("ing"),  QStringLiteral("ning"), QStringLiteral("ping"),
        QStringLiteral("ging"), QStringLiteral("ming"), QStringLiteral("ting"),
    };
    // The whole remainder must be an ending, not just begin with one. "cats" leaves "s" and
    // matches "cat", while "catalogue" leaves "alogue" and does not.
    return endings.contains(word.mid(keyword.size()));
}

// Returns at most six icons without repeats. Direct matches come first, in the order of the words
// in the name and, within a word, in the order of the keyword table.
QList<IconEntry> suggestIconsForName(const QString &name)
{
    // Applied to lowered text, so digits, punctuation and accented letters all separate words:
    // "Gym 3x/week" yields "gym", "x" and "week".
    static const QRegularExpression separators(QStringLiteral("[^a-z]+"));
    QList<IconEntry> found;
    for (const QString &word : name.toLower().split(separators, Qt::SkipEmptyParts)) {
        // The shortest keywords have three letters and no accepted form is shorter than its
        // keyword, so these words could not match.
        if (word.size() <= 2)
            continue;
        // The scan goes on after a match, as one word can fit several keywords. "plants" fits both
        // "plants" and "plant", which name the same icon, and the contains() test keeps it from
        // being added twice.
        for (const Keyword &keyword : kKeywords) {
            const QString icon = QLatin1String(keyword.icon);
            if (keywordMatches(word, QLatin1String(keyword.keyword)) && !contains(found, icon))
                found.append(*iconEntryByName(icon));
        }
    }
    // Without a direct match there is no category to fill up from, so the result stays empty.
    if (found.isEmpty())
        return found;
    // Must be a copy: appending to found below can move its elements, and a reference to the first
    // one's category would dangle.
    const QString category = found.front().category;
    // Fills the free places with neighbours of the first match. For "Read a book" both longer
    // words lead to "read", and the loop then adds "study", "class", "language", "translate" and
    // "code" to make six.
    for (const IconEntry &entry : iconCatalog()) {
        if (found.size() >= 6)
            break;
        if (entry.category == category && !contains(found, entry.name))
            found.append(entry);
    }
    // The loop above only stops adding at six; this cut is for names whose own matches already
    // number more.
    return found.mid(0, 6);
}

// Resolves a stored icon value, first as a catalogue name and then as a decimal code point. Text
// that is neither gives an empty optional.
std::optional<IconEntry> currentIconEntry(const QString &value)
{
    if (const IconEntry *entry = iconEntryByName(value))
        return *entry;
    // Digits are checked first because toUInt alone would also accept text such as "+5" or one
    // with spaces around it.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    if (!decimal.match(value).hasMatch())
        return std::nullopt;
    bool ok = false;
    // "58715" reads as 0xE55B. A number too large for 32 bits clears ok and is refused below.
    const uint codePoint = value.toUInt(&ok);
    // 0x10FFFF is the highest Unicode code point, so larger numbers cannot name a character; zero
    // is refused as well.
    if (!ok || codePoint == 0 || codePoint > 0x10FFFF)
        return std::nullopt;
    // Older values name a code point of the toolkit's icon font; the design table maps the ones whose
    // numbering differs in the installed font.
    const IconGlyph glyph = materialIcon(int(codePoint)).value_or(IconGlyph{kMaterialIconsFamily, codePoint});
    // The name keeps the stored text unchanged, so a comparison by name still recognises the
    // value. The category is empty because the entry belongs to none of the catalogue's groups.
    return IconEntry{value, QStringLiteral("Current icon"), QString(), glyph};
}

// Makes sure the current icon can be seen in the row. If it is not among the suggestions it goes
// in front of them, so six suggestions become seven entries.
QList<IconEntry> suggestionRowEntries(const QString &value, const QList<IconEntry> &suggestions)
{
    QList<IconEntry> row = suggestions;
    if (value.isEmpty() || contains(suggestions, value))
        return row;
    // A value that cannot be resolved adds nothing, and the suggestions are returned as they came.
    if (const auto current = currentIconEntry(value))
        row.prepend(*current);
    return row;
}

// Search text takes precedence: while there is any, the category is ignored and the whole
// catalogue is searched. Results keep the catalogue order.
QList<IconEntry> iconBrowserResults(const QString &search, const QString &category)
{
    // A search of nothing but spaces becomes empty here and so falls back to the category filter.
    const QString needle = search.trimmed().toLower();
    QList<IconEntry> results;
    for (const IconEntry &entry : iconCatalog()) {
        bool shown = false;
        if (!needle.isEmpty()) {
            // The label may match anywhere, so "ing" finds "Running", whereas a part of the name
            // has to begin with the text. Text with a space, such as "rice b", can match only
            // through the label, since the name parts contain no spaces.
            shown = entry.label.toLower().contains(needle) ||
                    std::ranges::any_of(entry.name.split(u'_'),
                                        [&](const QString &part) { return part.startsWith(needle); });
        } else {
            // The category must equal the catalogue's text exactly; one it does not know gives an
            // empty list.
            shown = category == kAllIconsCategory || entry.category == category;
        }
        if (shown)
            results.append(entry);
    }
    return results;
}

// Tells whether the button fits beside at least one icon tile and the larger of the hint word and
// a second tile with its gap. With row height 28, button text 60 and hint word 40 the need is 48 +
// 48 + 8 + 76 = 180, so a width of 180 fits and 179 does not.
bool browseButtonFitsInRow(double rowWidth, int rowHeight, double buttonTextWidth, double hintWordWidth)
{
    const double tile = std::max(40, rowHeight);
    // The text gets 16 of extra width, and the button is never narrower than the row is high.
    const double button = std::max(buttonTextWidth + 16, double(rowHeight));
    return rowWidth >= (tile + 8) + std::max(hintWordWidth, tile + 8) + 8 + button;
}

// Sizes a grid of square tiles with gaps of 8. For width 400, row height 40 and 30 results it
// gives 8 columns, a side of (400 - 56) / 8 = 43, 4 visible rows and a height of 4 * 43 + 3 * 8 =
// 196.
IconGridMetrics iconBrowserGrid(double width, int rowHeight, int resultCount)
{
    IconGridMetrics grid;
    // The lower limit of 1 keeps the divisions by the column count below defined, even when the
    // width is smaller than one tile.
    grid.columns = std::clamp(int(std::floor(width / (rowHeight + 8))), 1, 10);
    // Shares the width left after the gaps among the columns, so the tiles fill the row exactly
    // and may come out larger than the row height.
    grid.side = (width - (grid.columns - 1) * 8) / grid.columns;
    // Integer division rounded up: with 8 columns, 8 results need 1 row and 9 need 2. A negative
    // count is treated as 0 and gives no rows.
    const int rows = (std::max(0, resultCount) + grid.columns - 1) / grid.columns;
    // Caps the height at four rows however many results there are.
    grid.visibleRows = std::min(rows, 4);
    // There is one gap fewer than there are rows. No rows is handled apart, since the formula
    // would then give -8.
    grid.height = grid.visibleRows > 0 ? grid.visibleRows * grid.side + (grid.visibleRows - 1) * 8 : 0;
    return grid;
}

} // namespace quellory
