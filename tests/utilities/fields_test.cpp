#include <gtest/gtest.h>

#include "mystr.h"

namespace {
struct FieldCase {
  const wchar_t* text;
  wchar_t separator;
  int index;
  const wchar_t* tail;
  const wchar_t* field;
  int count;
};

TEST(Fields, FollowTheWorkedExamples) {
  const FieldCase cases[] = {
      {L"/upload", L'/', 1, L"/upload", L"", 2},
      {L"/upload", L'/', 2, L"upload", L"upload", 2},
      {L"/upload", L'/', 3, L"", L"", 2},
      {L"/upload/photos", L'/', 2, L"upload/photos", L"upload", 3},
      {L"/upload/photos", L'/', 3, L"photos", L"photos", 3},
      {L"/", L'/', 1, L"/", L"", 2},
      {L"/", L'/', 2, L"", L"", 2},
      {L"a/b", L'/', 2, L"b", L"b", 2},
      {L"a/bc", L'/', 2, L"bc", L"bc", 2},
      {L"a/", L'/', 1, L"a/", L"a", 2},
      {L"a/", L'/', 2, L"", L"", 2},
      {L"a//c", L'/', 2, L"/c", L"", 3},
      {L"a//c", L'/', 3, L"c", L"c", 3},
      {L"abc", L'/', 1, L"abc", L"abc", 1},
      {L"abc", L'/', 0, L"", L"", 1},
      {L"abc", L'/', -1, L"", L"", 1},
      {L"abc", L'/', 2, L"", L"", 1},
      {L"", L'/', 1, L"", L"", 0},
      {L"x", L'/', 1, L"x", L"x", 1},
      {L"x", L'/', 2, L"", L"", 1},
      {L"12:34:56", L':', 3, L"56", L"56", 3},
      {L"C:\\photos\\2019", L'\\', 3, L"2019", L"2019", 3},
      {L"C:\\photos\\", L'\\', 3, L"", L"", 3},
      {L"192.168.1.20", L'.', 3, L"1.20", L"1", 4},
      {L"/загрузка/фото", L'/', 3, L"фото", L"фото", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)) << " index "
                                    << c.index);
    EXPECT_EQ(FieldTail(c.index, c.text, c.separator), c.tail);
    EXPECT_EQ(GetField(c.index, c.text, c.separator), c.field);
    EXPECT_EQ(CountFields(c.text, c.separator), c.count);
  }
}

TEST(Fields, PipeFieldsOfASettingsLine) {
  EXPECT_EQ(GetPipeField(1, L"D:\\photos|*.*"), L"D:\\photos");
  EXPECT_EQ(GetPipeField(2, L"D:\\photos|*.*"), L"*.*");
  EXPECT_EQ(GetPipeField(3, L"D:\\photos|*.*"), L"");
  EXPECT_EQ(GetPipeField(2, L"a|b|c"), L"b");
}
}  // namespace
