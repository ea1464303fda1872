/*
 * Checks that parsing keeps child order, decoded text and line numbers, and that errors start with
 * the source name and the line.
 */
#include "base/xml.h"

#include <gmock/gmock.h>

TEST(Xml, KeepsOrderTextAndLines) {
    const XmlElement root = ParseXml("<?xml version='1.0'?>\r\n<a>\n<b y='&lt;'\n x='2'>t<![CDATA[<]]></b><b/></a>");
    ASSERT_EQ(root.ChildrenNamed("b").size(), 2u);
    const XmlElement& first = *root.FindChild("b");
    EXPECT_EQ(std::tuple(first.Line, first.Text, first.Attribute("y")), std::tuple(3, "t<", "<"));
    EXPECT_EQ(std::tuple(first.Attributes[1].Name, first.Attributes[1].Line), std::tuple("x", 4));
}

TEST(Xml, ErrorsSayWhere) {
    // Nesting this deep is correctly closed, yet must be refused with an XmlError instead of
    // running the parser out of stack.
    std::string deep;
    for (int i = 0; i < 20'000; ++i) deep += "<a>";
    for (int i = 0; i < 20'000; ++i) deep += "</a>";

    const std::pair<std::string, const char*> cases[] = {
        {"", "f:1: "}, {"<a>\n<b>\n</a>", "f:3: "}, {"<a/>\n<b/>", "f:2: "}, {deep, "f:1: "}};
    for (const auto& test : cases)
        EXPECT_THAT([&] { ParseXml(test.first, "f"); },
                    testing::ThrowsMessage<XmlError>(testing::StartsWith(test.second)));
}
