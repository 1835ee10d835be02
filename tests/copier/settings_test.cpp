#include <gtest/gtest.h>

#include "Unit1Settings.h"

namespace {
std::string Text(size_t length, const std::string& bytes) {
  std::string field(256, '\0');
  field[0] = static_cast<char>(length);
  field.replace(1, bytes.size(), bytes);
  return field;
}

TEST(FtpConfigRecord, IsWrittenByteForByte) {
  TFtpConfigRecord r;
  r.RemoteFolder = L"/загрузка";
  r.ServerAddress = L"127.0.0.1";
  r.LoginName = L"ftpuser";
  r.PasswordEnc = std::string("\x00\x01\xff", 3);
  r.PassiveMode = false;
  std::string expected = Text(9, "/\xe7\xe0\xe3\xf0\xf3\xe7\xea\xe0") + Text(9, "127.0.0.1") +
                         Text(7, "ftpuser") + Text(3, std::string("\x00\x01\xff", 3)) + std::string(1, '\0');
  ASSERT_EQ(expected.size(), 1025u);
  EXPECT_EQ(FtpConfigToBytes(r), expected);

  r.PassiveMode = true;
  r.ServerAddress = std::wstring(300, L'a');  // cut to the first 255
  std::string bytes = FtpConfigToBytes(r);
  ASSERT_EQ(bytes.size(), 1025u);
  EXPECT_EQ(bytes.substr(256, 256), "\xff" + std::string(255, 'a'));
  EXPECT_EQ(bytes[1024], '\1');
}

TEST(FtpConfigRecord, ReadsWhatIsThereAndDefaultsTheRest) {
  std::string full = Text(7, "/upload") + Text(4, "host") + Text(2, "me") + Text(2, std::string("\0\x7f", 2)) + "\2";
  TFtpConfigRecord r = FtpConfigFromBytes(full + "ignored tail");
  EXPECT_EQ(r.RemoteFolder, L"/upload");
  EXPECT_EQ(r.ServerAddress, L"host");
  EXPECT_EQ(r.LoginName, L"me");
  EXPECT_EQ(r.PasswordEnc, std::string("\0\x7f", 2));
  EXPECT_TRUE(r.PassiveMode);  // any byte but 0 is passive

  EXPECT_FALSE(FtpConfigFromBytes(full.substr(0, 1024) + '\0').PassiveMode);

  TFtpConfigRecord empty = FtpConfigFromBytes("");
  EXPECT_EQ(empty.RemoteFolder, L"");
  EXPECT_EQ(empty.PasswordEnc, "");
  EXPECT_TRUE(empty.PassiveMode);

  // Cut inside the address: its missing bytes read as zeros, which end the text; the later
  // fields keep the defaults.
  TFtpConfigRecord cut = FtpConfigFromBytes(full.substr(0, 258));
  EXPECT_EQ(cut.RemoteFolder, L"/upload");
  EXPECT_EQ(cut.ServerAddress, L"h");
  EXPECT_EQ(cut.LoginName, L"");
  EXPECT_TRUE(cut.PassiveMode);
}

TEST(CopyOptionsRecord, OneBytePerOptionInTheTablesOrder) {
  TCopyOptionsRecord r;
  r.DeleteSources = true;
  r.TrayOnStart = true;
  EXPECT_EQ(CopyOptionsToBytes(r), std::string("\0\1\0\0\1", 5));

  TCopyOptionsRecord read = CopyOptionsFromBytes(std::string("\2\0\1\0\0tail", 9));
  EXPECT_TRUE(read.PowerOffAfterCopy);
  EXPECT_FALSE(read.DeleteSources);
  EXPECT_TRUE(read.ReportWhenDone);
  EXPECT_FALSE(read.ExitAfterCopy);
  EXPECT_FALSE(read.TrayOnStart);

  TCopyOptionsRecord shortFile = CopyOptionsFromBytes("\1");
  EXPECT_TRUE(shortFile.PowerOffAfterCopy);
  EXPECT_FALSE(shortFile.TrayOnStart);
}

TEST(PasswordCipher, MatchesVectorsWorkedOutByHand) {
  // W = 0x1234: 0x41 ^ 0x12 = 0x53; W = (0x1234 + 0x53) * 3 + 5 = 0x379A; 0x42 ^ 0x37 = 0x75.
  EXPECT_EQ(EncryptString("AB", 0x1234, 3, 5), "\x53\x75");
  // W = 0xF000: 0x10 ^ 0xF0 = 0xE0; W = (0xF0E0 * 0x101 + 0x8000) mod 65536 = 0x50E0; 0x20 ^ 0x50 = 0x70.
  EXPECT_EQ(EncryptString("\x10\x20", 0xF000, 0x0101, 0x8000), "\xE0\x70");
  EXPECT_EQ(DecryptString("\xE0\x70", 0xF000, 0x0101, 0x8000), "\x10\x20");
  EXPECT_EQ(EncryptString("", 0x1234, 3, 5), "");
}

TEST(PasswordCipher, RoundTripsEveryByteValue) {
  const TCipherKey& k = PasswordCipherKey;
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (const std::string& text : {all, std::string(all.rbegin(), all.rend()), std::string(12, '\0')}) {
    std::string enc = EncryptString(text, k.StartValue, k.Multiplier, k.Increment);
    EXPECT_EQ(enc.size(), text.size());
    EXPECT_NE(enc, text);
    EXPECT_EQ(DecryptString(enc, k.StartValue, k.Multiplier, k.Increment), text);
  }
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(DecryptString(EncryptString(one, k.StartValue, k.Multiplier, k.Increment), k.StartValue,
                            k.Multiplier, k.Increment),
              one);
  }
}

TEST(PasswordRule, DecidesWhatTheFieldMeans) {
  const struct {
    const wchar_t* field;
    const wchar_t* held;
    const wchar_t* result;
  } cases[] = {
      {L"", L"secret", L""},
      {L"******", L"secret", L"secret"},
      {L"*", L"secret", L"secret"},             // any number of "*" is the mask
      {L"******x", L"secret", L"******x"},      // one other character makes a new password
      {L"new", L"secret", L"new"},
      {L"*", L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyPasswordRule(c.field, c.held), c.result) << c.field;
}
}  // namespace
