// The UI font as the system draws it: Inter in every role at the role's size in logical pixels,
// with real faces for the weights the styles use, and a log line when it is missing.

#include "ui/theme/theme.h"
#include "ui/theme/theme_data.h"

#include "platform/log/log.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace quellory {
namespace {

class UiFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFontDatabase::hasFamily(kUiFontFamily))
            GTEST_SKIP() << "Inter (fonts-inter) is not installed";
    }
};

// Qt 6.4's raster engine matches whole pixels: a half-pixel style (10.5) is drawn at the next one.
TEST_F(UiFontTest, EveryRoleIsInterAtItsSizeInPixels)
{
    for (const auto &[name, style] : namedTextStyles(buildLightTheme())) {
        const QFontInfo info(style.font());
        EXPECT_EQ(info.family(), kUiFontFamily) << name.toStdString();
        EXPECT_EQ(info.pixelSize(), qRound(style.size)) << name.toStdString() << " at " << style.size;
    }
}

TEST_F(UiFontTest, TheStylesWeightsAreRealFaces)
{
    const QStringList faces = QFontDatabase::styles(kUiFontFamily);
    for (const int weight : {400, 500, 700, 900}) {
        const bool real = std::ranges::any_of(faces, [weight](const QString &face) {
            return QFontDatabase::weight(kUiFontFamily, face) == weight &&
                   !QFontDatabase::italic(kUiFontFamily, face);
        });
        EXPECT_TRUE(real) << weight << " in " << faces.join(u", ").toStdString();
    }
}

TEST(UiFontReportTest, AMissingFontIsSaidInTheLog)
{
    LogCapture log;
    const bool missing = reportMissingUiFont();
    EXPECT_EQ(missing, !QFontDatabase::hasFamily(kUiFontFamily));
    EXPECT_EQ(log.contains(QStringLiteral("[Theme] UI font Inter is not installed")), missing);
}

} // namespace
} // namespace quellory
