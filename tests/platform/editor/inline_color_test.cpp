/*
 * Checks the text form of inline colours both ways: a 32-bit ARGB number, alpha in the top byte,
 * is written as "0x" and eight hex digits. Reading also takes the hash forms, and gives an empty
 * optional for anything that does not fit.
 */
#include "platform/editor/inline_color.h"

#include <gtest/gtest.h>

namespace quellory::editor {
namespace {

TEST(InlineColor, WritesTheStoredFormInLowerCase)
{
    EXPECT_EQ(inlineColorText(0x59E2725Bu), QStringLiteral("0x59e2725b"));
    EXPECT_EQ(inlineColorText(0xFF1C1A19u), QStringLiteral("0xff1c1a19"));
    // Leading zeros are kept, so the text has eight digits even for 15.
    EXPECT_EQ(inlineColorText(0x0000000Fu), QStringLiteral("0x0000000f"));
}

TEST(InlineColor, ReadsTheStoredFormAndBothHashForms)
{
    // Six digits after a hash carry no alpha and read as opaque: "#e2725b" gives 0xFFE2725B.
    // Capitals are accepted in the digits and in the "0X".
    const struct {
        const char16_t *text;
        std::optional<quint32> argb;
    } cases[] = {
        {u"0x59e2725b", 0x59E2725Bu},   {u"0xFFF3ECDE", 0xFFF3ECDEu},  {u"0X00000000", 0x00000000u},
        {u"#e2725b", 0xFFE2725Bu},      {u"#59E2725B", 0x59E2725Bu},   {u"", std::nullopt},
        {u"0x", std::nullopt},          {u"0xe2725b", std::nullopt}, // six digits after 0x: not the stored
                                                                     // form
        {u"0x59e2725b0", std::nullopt}, {u"0x59e2725g", std::nullopt}, {u"59e2725b", std::nullopt},
        {u"#fff", std::nullopt},        {u"##e2725b", std::nullopt},   {u"red", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readInlineColor(QStringView(c.text)), c.argb) << QString::fromUtf16(c.text).toStdString();
}

TEST(InlineColor, WhatIsWrittenReadsBack)
{
    // Zero is a colour too, and the optional keeps it apart from a failed read.
    for (const quint32 argb : {0u, 0x59E2725Bu, 0xFFFFFFFFu, 0x01020304u})
        EXPECT_EQ(readInlineColor(inlineColorText(argb)), argb);
}

} // namespace
} // namespace quellory::editor
