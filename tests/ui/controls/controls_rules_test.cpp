// The rules behind the segmented controls, the inline fields, the search result list and the hover
// and display pieces.

#include "ui/controls/display_pieces.h"
#include "ui/controls/inline_fields.h"
#include "ui/controls/search_results.h"
#include "ui/controls/segmented_control.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

TEST(SegmentedControlRules, SelectionFollowsTheValueAndUnknownValuesShowTheFirst)
{
    const QVariantList values{QStringLiteral("list"), QStringLiteral("board"), QStringLiteral("calendar")};
    EXPECT_EQ(segmentSelectedIndex(values, QStringLiteral("board")), 1);
    EXPECT_EQ(segmentSelectedIndex(values, QStringLiteral("timeline")), 0);
    EXPECT_EQ(segmentSelectedIndex(values, QVariant()), 0);
    EXPECT_EQ(segmentSelectedIndex({false, true}, true), 1);
    // The first equal option wins when two share a value.
    EXPECT_EQ(segmentSelectedIndex({1, 2, 2}, 2), 1);

    EXPECT_FALSE(segmentChoiceReports(QStringLiteral("board"), QStringLiteral("board")));
    EXPECT_TRUE(segmentChoiceReports(QStringLiteral("board"), QStringLiteral("list")));
}

TEST(SegmentedControlRules, ArrowsMoveOneOptionAndStopAtTheEnds)
{
    const struct {
        int selected;
        int count;
        int key;
        std::optional<int> target;
    } cases[] = {
        {0, 3, Qt::Key_Right, 1},
        {1, 3, Qt::Key_Left, 0},
        {2, 3, Qt::Key_Right, std::nullopt}, // last: left to other handlers, no wrap-around
        {0, 3, Qt::Key_Left, std::nullopt},  // first
        {1, 3, Qt::Key_Up, std::nullopt},
        {1, 3, Qt::Key_Tab, std::nullopt},
        {0, 1, Qt::Key_Right, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.selected << "/" << c.count << " key " << c.key);
        EXPECT_EQ(segmentKeyTarget(c.selected, c.count, c.key), c.target);
    }
    // An unmatched value shows the first option, so Right reports the second.
    const QVariantList values{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(segmentKeyTarget(segmentSelectedIndex(values, QStringLiteral("zz")), 2, Qt::Key_Right), 1);
}

TEST(SegmentedControlRules, IndicatorPositionAndSizes)
{
    EXPECT_DOUBLE_EQ(segmentIndicatorAlignment(0, 3), -1);
    EXPECT_DOUBLE_EQ(segmentIndicatorAlignment(1, 3), 0);
    EXPECT_DOUBLE_EQ(segmentIndicatorAlignment(2, 3), 1);
    // One option (or none) never divides by zero: it sits at the left.
    for (int count : {0, 1}) {
        const double alignment = segmentIndicatorAlignment(0, count);
        EXPECT_TRUE(std::isfinite(alignment));
        EXPECT_DOUBLE_EQ(segmentIndicatorLeft(alignment, 200, 200 / std::max(1, count)), 0);
    }
    // Three options on a 300 px track: indicators of 100 at 0, 100 and 200.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(segmentIndicatorLeft(segmentIndicatorAlignment(i, 3), 300, 100), 100.0 * i);

    EXPECT_EQ(segmentedControlHeight(false), 32);
    EXPECT_EQ(segmentedControlHeight(true), 44);
    EXPECT_EQ(viewModeSwitchSize(false), QSizeF(72, 32));
    EXPECT_EQ(viewModeSwitchSize(true), QSizeF(92, 44));
}

// Each case: the events in order (E = Enter, X = Escape, L = focus lost or outside click, F = focus
// gained) and what was asked of the caller (s = save, r = revert).
struct RenameCase {
    InlineRenameState::Outside outside;
    const char *events;
    const char *asked;
};

QString runRename(const RenameCase &c)
{
    InlineRenameState state;
    state.setOutside(c.outside);
    QString asked;
    QObject::connect(&state, &InlineRenameState::saveRequested, [&] { asked += 's'; });
    QObject::connect(&state, &InlineRenameState::revertRequested, [&] { asked += 'r'; });
    for (const char *e = c.events; *e; ++e) {
        switch (*e) {
        case 'E': state.save(); break;
        case 'X': state.revert(); break;
        case 'L': state.applyOutside(); break;
        case 'F': state.focusGained(); break;
        }
    }
    return asked;
}

TEST(InlineRenameRules, OneSaveOrRevertPerEdit)
{
    const RenameCase cases[] = {
        {InlineRenameState::Outside::save, "FEL", "s"},     // Enter saves once; the unfocus after it does not
        {InlineRenameState::Outside::save, "FXL", "r"},     // Escape reverts; the focus loss does nothing more
        {InlineRenameState::Outside::save, "FL", "s"},      // leaving saves
        {InlineRenameState::Outside::revert, "FL", "r"},    // or reverts
        {InlineRenameState::Outside::ignore, "FLL", ""},    // or leaves the text alone
        {InlineRenameState::Outside::ignore, "FE", "s"},    // Enter still saves with ignore
        {InlineRenameState::Outside::ignore, "FX", "r"},    // and Escape still reverts
        {InlineRenameState::Outside::save, "FEFE", "ss"},   // refocusing allows another save
        {InlineRenameState::Outside::save, "FEEXL", "s"},   // nothing more until the focus returns
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.events);
        EXPECT_EQ(runRename(c), QString::fromLatin1(c.asked));
    }
}

TEST(InlineRenameRules, OutsideNamesAndWhetherAPressOutsideIsWatched)
{
    InlineRenameState state;
    QSignalSpy changed(&state, &InlineRenameState::outsideChanged);
    for (const char *name : {"revert", "ignore", "save"}) {
        state.setOutsideName(QString::fromLatin1(name));
        EXPECT_EQ(state.outsideName(), name);
    }
    EXPECT_EQ(changed.count(), 3);
    state.setOutsideName(QStringLiteral("ignore"));
    EXPECT_FALSE(state.watchesOutside()) << "with ignore no outside handler is installed";
    state.setOutsideName(QStringLiteral("unknown"));
    EXPECT_EQ(state.outside(), InlineRenameState::Outside::save);
    EXPECT_TRUE(state.watchesOutside());
}

TEST(InlineAddRules, AnOutsideClickFoldsOnlyABlankField)
{
    EXPECT_TRUE(inlineAddFoldsOnOutsideClick(QString()));
    EXPECT_TRUE(inlineAddFoldsOnOutsideClick(QStringLiteral("  \t ")));
    EXPECT_TRUE(inlineAddFoldsOnOutsideClick(QStringLiteral("\u00A0\uFEFF")));
    EXPECT_FALSE(inlineAddFoldsOnOutsideClick(QStringLiteral(" milk ")));
}

TEST(SearchResultListRules, BodyByState)
{
    const struct {
        bool searching;
        int results;
        bool trailing;
        const char *body;
    } cases[] = {
        {true, 3, false, "searching"}, // older results stay hidden while searching
        {true, 3, true, "list"},       // unless there is a trailing action
        {true, 0, true, "list"},
        {false, 2, false, "list"},
        {false, 0, true, "list"},
        {false, 0, false, "empty"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(searchResultBody(c.searching, c.results, c.trailing), c.body);
}

TEST(SearchResultListRules, HighlightIsCentredAndClamped)
{
    // Ten rows of 56 in a 224 px viewport: the extent is 560 + 6 - 224.
    const double extent = 10 * 56 + 6 - 224;
    const struct {
        int highlighted;
        int items;
        std::optional<double> offset;
    } cases[] = {
        {5, 10, 5 * 56 + 28 - 112},  // centred
        {0, 10, 0.0},                // near the top: clamped to 0, not centred
        {1, 10, 0.0},
        {9, 10, extent},             // the last row: clamped to the extent
        {10, 11, extent},            // the trailing row (index = result count) scrolls into view too
        {-1, 10, std::nullopt},      // nothing highlighted: no scroll
        {10, 10, std::nullopt},      // past the rows
        {0, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.highlighted);
        EXPECT_EQ(searchHighlightOffset(c.highlighted, c.items, 224, extent), c.offset);
    }
}

TEST(HoverPieces, SurfaceAndLift)
{
    EXPECT_FALSE(hoverSurfaceShown(false, true, std::nullopt)) << "disabled never shows the hover fill";
    EXPECT_FALSE(hoverSurfaceShown(false, false, true));
    EXPECT_TRUE(hoverSurfaceShown(true, false, true)) << "the override replaces the pointer";
    EXPECT_FALSE(hoverSurfaceShown(true, true, false));
    EXPECT_TRUE(hoverSurfaceShown(true, true, std::nullopt));

    const struct {
        bool enabled, hovered, pressed, reducedMotion;
        double offset;
        bool raised;
    } lifts[] = {
        {true, true, false, false, -1, true},
        {true, true, true, false, 1, false}, // pressed wins, and is not raised
        {true, false, true, false, 1, false},
        {true, false, false, false, 0, false},
        {true, true, false, true, 0, true}, // reduced motion: no move, still raised
        {false, true, true, false, 0, false},
    };
    for (const auto &l : lifts) {
        EXPECT_EQ(hoverLiftOffset(l.enabled, l.hovered, l.pressed, l.reducedMotion), l.offset);
        EXPECT_EQ(hoverLiftRaised(l.enabled, l.hovered, l.pressed), l.raised);
    }
}

TEST(DisplayPieces, StaggeredRiseRunsEachIndexOverItsOwnStretchEasedOut)
{
    const struct {
        int index;
        double progress;
        double low, high; // the value lies within
    } cases[] = {
        {0, 0, 0, 0},         {0, 0.6, 1, 1},  {0, 1, 1, 1},   {1, 0.18, 0, 0}, {1, 0.78, 1, 1},
        {2, 0.36, 0, 0},      {2, 0.96, 1, 1}, {2, 0.2, 0, 0}, {5, 1, 1, 1}, // starts at 0.9, ends at 1
        {0, 0.3, 0.75, 0.95}, // half its stretch: well past half, eased out
        {1, 0.33, 0.4, 0.75}, // a quarter in
        {0, -1, 0, 0},        {0, 2, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.index << " at " << c.progress);
        const double value = staggeredRise(c.index, c.progress);
        EXPECT_GE(value, c.low - 1e-9);
        EXPECT_LE(value, c.high + 1e-9);
    }
    EXPECT_LT(staggeredRise(1, 0.5), staggeredRise(0, 0.5)) << "a later index is behind an earlier one";
    EXPECT_LT(staggeredRise(2, 0.5), staggeredRise(1, 0.5));
}

TEST(ScrollPieces, EdgeFadesKeepOnePixelAtTheEnd)
{
    const struct {
        double pixels, max;
        EdgeFades fades;
    } cases[] = {
        {0, 0, {false, false}},    // content shorter than the area
        {0, 300, {false, true}},
        {150, 300, {true, true}},
        {300, 300, {true, false}}, // at the very end only the start fade
        {299, 300, {true, false}}, // 1 px left counts as the end
        {298.5, 300, {true, true}},
        {-20, 300, {false, true}}, // overscroll at the top
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pixels);
        EXPECT_EQ(scrollEdgeFades(c.pixels, 0, c.max), c.fades);
    }
}

TEST(HeaderProgressRules, FractionClampsAndTextKeepsTheCounts)
{
    EXPECT_DOUBLE_EQ(headerProgressFraction(3, 8), 0.375);
    EXPECT_DOUBLE_EQ(headerProgressFraction(5, 4), 1) << "5 of 4 is a full bar";
    EXPECT_DOUBLE_EQ(headerProgressFraction(0, 0), 0);
    EXPECT_DOUBLE_EQ(headerProgressFraction(2, 0), 0);
    EXPECT_DOUBLE_EQ(headerProgressFraction(-1, 4), 0);
    EXPECT_EQ(headerProgressText(5, 4), "5 of 4");
    EXPECT_EQ(headerProgressText(0, 0), "0 of 0");
}

// 17-point text taller than 23.5 is large text: Inter at 17 px (about 20.6) is not.
TEST(LargeText, IsSeventeenPointTextTallerThanTwentyThreeAndAHalf)
{
    for (const auto &[height, large] : {std::pair{20.6, false}, std::pair{23.5, false}, std::pair{23.6, true}})
        EXPECT_EQ(isLargeText(height), large) << height;
}

} // namespace
} // namespace quellory::testing
