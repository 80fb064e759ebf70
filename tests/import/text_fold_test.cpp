// Folding schedule text to ASCII, and telling UTF-8 from Windows-1252.
#include "import/text_fold.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

TEST(TextFold, Windows1252AndLatin1LettersLoseTheirAccents) {
  struct Case {
    const char* bytes;
    const char* ascii;
  };
  const Case cases[] = {
      {"R\xe9seau", "Reseau"},  // é
      {"Espa\xf1"
       "a",
       "Espana"},  // ñ
      {"Stra\xdf"
       "e \xc6r\xf8",
       "Strasse AEro"},  // ß Æ ø
      {"\x8a"
       "iroki \x9e"
       "ena",
       "Siroki zena"},  // Windows-1252 Š ž
      {"\x8c"
       "uvre",
       "OEuvre"},  // Œ
      {"Int'l \x92"
       "s",
       "Intl s"},                        // apostrophes vanish
      {"say \"hi\"\r\n", "say  hi   "},  // quotes and line ends become spaces
      {"\x81\x7f", "  "},                // no character there
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fold_to_ascii(c.bytes, TextEncoding::windows_1252), c.ascii) << c.bytes;
  }
  EXPECT_EQ(fold_to_ascii("\xc3\x98", TextEncoding::windows_1252), "A ");  // Ã then a sign
}

TEST(TextFold, Utf8IsDecodedBeforeFolding) {
  EXPECT_EQ(fold_to_ascii("R\xc3\xa9seau \xc5\x9e"
                          "ark\xc4\xb1",
                          TextEncoding::utf8),
            "Reseau Sarki");                                                    // é Ş ı
  EXPECT_EQ(fold_to_ascii("\xe2\x80\x99x\xd0\x96", TextEncoding::utf8), "x ");  // ' Ж
  EXPECT_EQ(fold_to_ascii("a\xff"
                          "b",
                          TextEncoding::utf8),
            "a b");  // invalid byte
}

TEST(TextFold, DetectsUtf8OnlyWhenEveryByteFits) {
  EXPECT_EQ(detect_encoding("plain ascii"), TextEncoding::windows_1252);
  EXPECT_EQ(detect_encoding("R\xc3\xa9seau"), TextEncoding::utf8);
  EXPECT_EQ(detect_encoding("R\xe9seau R\xc3\xa9seau"), TextEncoding::windows_1252);
  EXPECT_EQ(detect_encoding("\xc0\xaf"), TextEncoding::windows_1252);  // overlong '/'
  EXPECT_EQ(detect_encoding("caf\xc3"), TextEncoding::windows_1252);   // cut short
}

TEST(TextFold, TextKeptAsWrittenIsUtf8) {
  EXPECT_EQ(to_utf8("R\xe9seau \x80", TextEncoding::windows_1252), "R\xc3\xa9seau \xe2\x82\xac");
  EXPECT_EQ(to_utf8("R\xc3\xa9seau", TextEncoding::utf8), "R\xc3\xa9seau");
  // Controls, Windows-1252's holes and broken sequences become spaces.
  EXPECT_EQ(to_utf8("a\tb\x81", TextEncoding::windows_1252), "a b ");
  EXPECT_EQ(to_utf8("a\xc3", TextEncoding::utf8), "a ");
}

}  // namespace
}  // namespace meridan
