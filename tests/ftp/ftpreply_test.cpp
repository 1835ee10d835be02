#include "ftpreply.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include "ftperror.h"

namespace {

// Feeds lines until the parser says the reply is complete; returns how many it took.
size_t LinesTaken(TReplyParser& parser, const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (parser.Add(lines[i])) return i + 1;
  return 0;
}

}  // namespace

TEST(FtpReply, CollectsSingleAndMultiLineReplies) {
  struct Case {
    std::vector<std::string> lines;
    size_t taken;  // 0: not complete after all lines
    int code;
  } cases[] = {
      {{"220 Ready"}, 1, 220},
      {{"200"}, 1, 200},
      {{"220-Welcome", "220-second line", "220 ready", "230 next reply"}, 3, 220},
      // Inner lines may carry other codes or the same code with a dash.
      {{"211-Status", "200 inner", "211-still inner", " 211 indented", "211 End"}, 5, 211},
      {{"220-Welcome", "no code here"}, 0, 220},
      {{"230-", "230 "}, 2, 230},
  };
  for (const Case& c : cases) {
    TReplyParser parser;
    EXPECT_EQ(LinesTaken(parser, c.lines), c.taken) << c.lines.front();
    EXPECT_EQ(parser.Reply().Code, c.code) << c.lines.front();
  }
}

TEST(FtpReply, RefusesAFirstLineWithoutCode) {
  for (const char* line : {"", "hello", "22 short", "2200 four digits", "22a x"}) {
    TReplyParser parser;
    EXPECT_THROW(parser.Add(line), EFtpError) << line;
  }
}

TEST(FtpReply, RefusesAReplyPastItsLimits) {
  struct Case {
    size_t lines, bytes;  // of the whole reply, line ends not counted
    bool accepted;
  } cases[] = {
      {TReplyParser::kMaxLines, 10000, true},
      {TReplyParser::kMaxLines + 1, 10000, false},
      {2, TReplyParser::kMaxBytes, true},
      {2, TReplyParser::kMaxBytes + 1, false},
  };
  for (const Case& c : cases) {
    // "211-" lines, the first one padded to the size wanted, up to "211 End".
    std::vector<std::string> lines(c.lines - 1, "211-");
    lines.push_back("211 End");
    lines.front().append(c.bytes - 4 * (c.lines - 1) - 7, 'x');
    TReplyParser parser;
    if (c.accepted) {
      EXPECT_EQ(LinesTaken(parser, lines), c.lines) << c.lines << " lines, " << c.bytes << " bytes";
    } else {
      EXPECT_THROW(LinesTaken(parser, lines), EFtpError) << c.lines << " lines, " << c.bytes << " bytes";
    }
  }
}

TEST(FtpReply, TextKeepsEveryLineAndCyrillic) {
  TReplyParser parser;
  parser.Add("550-\xCD\xE5\xF2");  // "Нет" in code page 1251
  parser.Add("550 done");
  EXPECT_EQ(parser.Reply().Text(), L"550-\u041D\u0435\u0442\r\n550 done");
}

TEST(FtpReply, DoubledTelnetEscapeReadsAsOneByte) {
  struct Case {
    std::string received, read;
  } cases[] = {
      {"257 \"\xFF\xFF\"", "257 \"\xFF\""},
      {"257 \xFF\xFF\xFF\xFF\xFF", "257 \xFF\xFF\xFF"},  // a lone one stays as it came
      {"257 \xFF", "257 \xFF"},
  };
  for (const Case& c : cases) {
    TReplyParser parser;
    ASSERT_TRUE(parser.Add(c.received));
    EXPECT_EQ(parser.Reply().Lines.front(), c.read);
  }
}

TEST(FtpReply, AcceptsOnlyListedCodes) {
  TFtpReply reply;
  reply.Code = 250;
  EXPECT_TRUE(ReplyAccepted(reply, {200, 250}));
  EXPECT_FALSE(ReplyAccepted(reply, {257}));
  EXPECT_FALSE(ReplyAccepted(reply, {}));
}

TEST(FtpReply, ReadsThePortOfPassiveReplies) {
  struct Case {
    const char* line;
    bool ok;
    uint16_t port;
  } cases[] = {
      {"227 Entering Passive Mode (127,0,0,1,195,80).", true, 195 * 256 + 80},
      {"227 Entering Passive Mode 10,1,2,3,4,5", true, 4 * 256 + 5},
      {"227 =127,0,0,1,0,21", true, 21},
      {"227 Entering Passive Mode (127,0,0,1,256,1)", false, 0},
      {"227 Entering Passive Mode (127,0,0,1,195)", false, 0},
      {"227 Entering Passive Mode (127,0,0,1,0,0)", false, 0},
      {"227 nothing", false, 0},
  };
  for (const Case& c : cases) {
    uint16_t port = 0;
    EXPECT_EQ(ParsePasvReply(c.line, port), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(port, c.port) << c.line;
    }
  }
}

TEST(FtpReply, FormatsThePortArgument) {
  EXPECT_EQ(FormatPortArgument(htonl(0x7F000001), 50000), "127,0,0,1,195,80");
  EXPECT_EQ(FormatPortArgument(htonl(0x0A0B0C0D), 21), "10,11,12,13,0,21");
}
