// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "paste/text_transformation_service.h"

using namespace Qt::StringLiterals;

namespace quillo::testing {
namespace {

using enum TextTransformation;

struct Row {
    TextTransformation transformation;
    QString text, result;
    const char* locale = "en_US";
};

void check(std::span<const Row> rows) {
    for (const Row& row : rows) {
        const TextTransformationService service{QLocale(QLatin1StringView(row.locale))};
        EXPECT_EQ(service.apply(row.transformation, row.text), row.result)
            << label(row.transformation).toStdString() << ": " << row.text.toStdString();
    }
}

TEST(TextTransformationTest, CaseFollowsUnicodeAndTheLanguage) {
    const Row rows[] = {
        {Lowercase, u"ÀÉ ΟΔΟΣ"_s, u"àé οδος"_s},
        {Lowercase, u"TITLE I"_s, u"tıtle ı"_s, "tr_TR"},
        {Uppercase, u"straße ŉ 🎉"_s, u"STRASSE ʼN 🎉"_s},
        {Uppercase, u"iı"_s, u"İI"_s, "tr_TR"},
        {Uppercase, u"iı"_s, u"II"_s, "C"},
        {TitleCase, u"the QUICK brown"_s, u"The Quick Brown"_s},
        {TitleCase, u"don't stop-here\nNOW, ǆ"_s, u"Don't Stop-Here\nNow, ǅ"_s},
        {TitleCase, u"3RD o'neil"_s, u"3rd O'neil"_s},
        {TitleCase, u"istanbul"_s, u"İstanbul"_s, "tr_TR"},
        {SentenceCase, u"hELLO wORLD. bYE"_s, u"Hello world. bye"_s},
        {SentenceCase, u""_s, u""_s},
        {SentenceCase, u"\u0065\u0301A"_s, u"\u0045\u0301a"_s},
        {SentenceCase, u"ßA"_s, u"SSa"_s},
        {SentenceCase, u"𐐨𐐀"_s, u"𐐀𐐨"_s},
        {SentenceCase, u" aB"_s, u" ab"_s},
    };
    check(rows);
}

TEST(TextTransformationTest, SpacesAndLineBreaksAreReplacedInOnePass) {
    const Row rows[] = {
        {PlainText, u"\n\u2003one\u00a0two th\u200bree\u2009\ufeff\u2029"_s, u"one two three"_s},
        {PlainText, u"a\nb"_s, u"a\nb"_s},
        {Trim, u"\u00a0\u2028\t\u0085 a b \r\n"_s, u"a b"_s},
        {Trim, u"\u200b a"_s, u"\u200b a"_s},
        {RemoveLineBreaks, u"a\r\nb"_s, u"a b"_s},
        {RemoveLineBreaks, u"a   b"_s, u"a  b"_s},
        {RemoveLineBreaks, u"a \n b"_s, u"a  b"_s},
        {RemoveLineBreaks, u"a\n\n\n\nb"_s, u"a  b"_s},
        {AddLineBreaks, u"One. Two. Three."_s, u"One.\nTwo.\nThree."_s},
        {AddLineBreaks, u"1.5 a.\tb.  c"_s, u"1.5 a.\tb.\n c"_s},
    };
    check(rows);
}

TEST(TextTransformationTest, OnlyTrackingItemsLeaveAUrl) {
    const std::pair<QString, QString> rows[] = {
        {u"https://e.com/p?utm_source=x&id=1#f?ref=2"_s, u"https://e.com/p?id=1#f?ref=2"_s},
        {u"https://e.com/?utm_source=x"_s, u"https://e.com/"_s},
        {u"https://e.com/p?ref&gclid=#end"_s, u"https://e.com/p#end"_s},
        {u"https://e.com/p?"_s, u"https://e.com/p"_s},
        {u"https://e.com?fbclid=1&"_s, u"https://e.com"_s},
        {u"https://e.com?utm%5Fsource=1&a=2"_s, u"https://e.com?a=2"_s},
        {u"HTTPS://Us%65r:p%40w@E.com:443/a/../%7Eb?x=%2f+1&_ga=1&x=&y&&z=a=b/?c"_s,
         u"HTTPS://Us%65r:p%40w@E.com:443/a/../%7Eb?x=%2f+1&x=&y&&z=a=b/?c"_s},
        {u"https://münchen.de/ü?ref=1&k=ö"_s, u"https://münchen.de/ü?k=ö"_s},
        {u"mailto:a@b.c?subject=x&ref=1"_s, u"mailto:a@b.c?subject=x"_s},
    };
    const TextTransformationService service{QLocale::c()};
    for (const auto& [text, result] : rows) {
        EXPECT_EQ(service.apply(UrlSanitize, text), result) << text.toStdString();
    }
    for (const QString& text : {u"https://e.com?Ref=1&UTM_SOURCE=2&xref=3&q=utm_source"_s,
                                u"word"_s, u"Really?"_s, u"see https://e.com/?ref=1"_s,
                                u"https://e.com/?ref=1\n"_s, u"https://e.com/?ref=1&a=%zz"_s,
                                u"https://e.com:99999/?ref=1"_s, u"https://[::1/?ref=1"_s}) {
        EXPECT_EQ(service.apply(UrlSanitize, text), text) << text.toStdString();
    }
}

}  // namespace
}  // namespace quillo::testing
