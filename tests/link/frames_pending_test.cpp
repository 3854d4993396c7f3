// Sequence numbers, pending keys and the marking of pending rows by answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/link/link_rig.h"

namespace {

using linktest::pending;
using linktest::QuietManager;
using wuq::WuqVariant;

TEST(Frames, SequenceWrapsAfter255WhileKeysKeepRising) {
  QuietManager m(WuqVariant::wuqmenu());
  EXPECT_EQ(m.of_getsequ(), "001");
  for (int i = 2; i < 255; ++i) m.of_getsequ();
  EXPECT_EQ(m.of_getsequ(), "255");
  EXPECT_EQ(m.of_getsequ(), "001");
  EXPECT_EQ(m.of_getsequ(), "002");

  EXPECT_EQ(m.of_getkey(), 1);
  EXPECT_EQ(m.of_pushmsg("10.0.0.1", "work", "5", "?", "003", "002x"), 2);
  EXPECT_EQ(m.of_getkey(), 3);
}

TEST(Frames, KeyAfterTheLargestStartsAgainAtOne) {
  QuietManager m(WuqVariant::wuqmenu());
  m.il_key = std::numeric_limits<std::int32_t>::max() - 1;
  EXPECT_EQ(m.of_getkey(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(m.of_getkey(), 1);
  EXPECT_EQ(m.of_pushmsg("10.0.0.1", "work", "5", "?", "001", ""), 2);
}

// Rows can wait for as long as nested waits keep them: after the wrap, a key
// that a row still waiting holds is skipped, so that every wait and every
// answer still finds its own row.
TEST(Frames, KeyAfterTheWrapSkipsKeysStillPending) {
  QuietManager m(linktest::short_waits(WuqVariant::wuqmenu()));
  constexpr const char* kIp = "10.0.0.1";
  const auto first = m.of_pushmsg(kIp, "work", "5", "?", "001", "");
  const auto second = m.of_pushmsg(kIp, "work", "5", "?", "002", "");
  ASSERT_EQ(first, 1);
  ASSERT_EQ(second, 2);
  m.il_key = std::numeric_limits<std::int32_t>::max() - 1;
  EXPECT_EQ(m.of_pushmsg(kIp, "work", "5", "?", "003", ""), std::numeric_limits<std::int32_t>::max());
  const auto fresh = m.of_pushmsg(kIp, "work", "5", "?", "004", "");
  EXPECT_EQ(fresh, 3);

  m.yvt_process(kIp, 16100, " work5!004000fresh ");
  std::string rc;
  EXPECT_EQ(m.of_popuprc(fresh, rc), 1);
  EXPECT_EQ(rc, "fresh ");
  EXPECT_TRUE(pending(m, first).found);
  EXPECT_EQ(pending(m, first).flag, "");
  EXPECT_TRUE(pending(m, second).found);
  EXPECT_EQ(m.ids_pollbuffer->row_count(), 3);
  // Keys go on rising from there; a key whose row has gone is free again.
  EXPECT_EQ(m.of_getkey(), 4);
}

TEST(PendingTable, RowRecordsTheFrameWithAnEmptyMark) {
  QuietManager m(WuqVariant::wuqmenu());
  const auto key = m.of_pushmsg("10.0.0.1", "work", "5", "?", "007", "0053\tabc");
  const platform::RowStore& t = *m.ids_pollbuffer;
  ASSERT_EQ(t.row_count(), 1);
  EXPECT_EQ(t.get_text(1, "agentip").value, "10.0.0.1");
  EXPECT_EQ(t.get_text(1, "msghead").value, "work");
  EXPECT_EQ(t.get_text(1, "dev_way").value, "5");
  EXPECT_EQ(t.get_text(1, "func").value, "?");
  EXPECT_EQ(t.get_text(1, "sequ").value, "007");
  EXPECT_EQ(t.get_text(1, "msgdata").value, "0053\tabc");
  EXPECT_EQ(t.get_number(1, "pkid").value, key);
  EXPECT_EQ(pending(m, key).flag, "");
  EXPECT_EQ(pending(m, key).rc, "");
}

// Which mark an answer leaves on the row it matches.
struct MarkCase {
  const char* what;
  const char* head;
  const char* dev_way;
  const char* row_func;
  const char* answer_func;
  const char* flag;
};

TEST(PendingTable, MarkingRules) {
  const MarkCase cases[] = {
      {"conf reply", "conf", "D", "5", "5", "1"},
      {"ack, one terminal", "work", "5", "?", "^", "2"},
      {"ack, terminal A", "work", "A", "?", "^", "2"},
      {"ack, wk frame to 000", "wk", "000", "?", "^", "2"},
      {"ack, every terminal", "work", "0", "?", "^", "1"},
      {"ack of the PC's own answer", "work", "5", "!", "^", "1"},
      {"terminal response", "work", "5", "?", "!", "1"},
      {"wk terminal response", "wk", "012", "?", "!", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QuietManager m(WuqVariant::wuqmenu());
    const auto key = m.of_pushmsg("10.0.0.1", c.head, c.dev_way, c.row_func, "042", "");
    EXPECT_EQ(m.of_pushrc("10.0.0.1", c.head, c.dev_way, c.answer_func, "042", "ok "), 1);
    EXPECT_EQ(pending(m, key).flag, c.flag);
    EXPECT_EQ(pending(m, key).rc, "ok ");
  }
}

TEST(PendingTable, AnswerMustAgreeInEveryField) {
  QuietManager m(WuqVariant::wuqmenu());
  const auto key = m.of_pushmsg("10.0.0.1", "work", "5", "?", "042", "");
  const struct {
    const char *ip, *head, *dev, *func, *sequ;
  } misses[] = {
      {"10.0.0.2", "work", "5", "!", "042"},  // another switch
      {"10.0.0.1", "wk", "5", "!", "042"},    // another head
      {"10.0.0.1", "work", "6", "!", "042"},  // another terminal
      {"10.0.0.1", "work", "5", "!", "043"},  // another sequence number
      {"10.0.0.1", "work", "5", "7", "042"},  // a conf digit is no answer to "?"
      {"10.0.0.1", "work", "5", "!", "42"},   // a frame cut inside its header
      // Field values are compared, never interpreted.
      {"10.0.0.1') or ('1'='1", "work", "5", "!", "042"},
  };
  for (const auto& x : misses) EXPECT_EQ(m.of_pushrc(x.ip, x.head, x.dev, x.func, x.sequ, "1 "), -1) << x.ip;
  EXPECT_EQ(pending(m, key).flag, "");
}

TEST(PendingTable, OldestMatchingRowIsMarkedEveryTime) {
  QuietManager m(WuqVariant::wuqmenu());
  const auto older = m.of_pushmsg("10.0.0.1", "work", "5", "?", "042", "");
  const auto newer = m.of_pushmsg("10.0.0.1", "work", "5", "?", "042", "");
  EXPECT_EQ(m.of_pushrc("10.0.0.1", "work", "5", "!", "042", "first "), 1);
  EXPECT_EQ(m.of_pushrc("10.0.0.1", "work", "5", "!", "042", "again "), 1);
  EXPECT_EQ(pending(m, older).flag, "1");
  EXPECT_EQ(pending(m, older).rc, "again ");
  EXPECT_EQ(pending(m, newer).flag, "");
}

TEST(PendingTable, LateAcknowledgementKeepsTheTerminalsAnswer) {
  QuietManager m(WuqVariant::wuqmenu());
  const auto key = m.of_pushmsg("10.0.0.1", "work", "5", "?", "042", "");
  EXPECT_EQ(m.of_pushrc("10.0.0.1", "work", "5", "!", "042", "1 "), 1);
  EXPECT_EQ(m.of_pushrc("10.0.0.1", "work", "5", "^", "042", "ok "), 1);
  EXPECT_EQ(pending(m, key).flag, "1");
  EXPECT_EQ(pending(m, key).rc, "1 ");
  // An acknowledgement before the response still turns into the answer.
  const auto next = m.of_pushmsg("10.0.0.1", "work", "5", "?", "043", "");
  m.of_pushrc("10.0.0.1", "work", "5", "^", "043", "ok ");
  EXPECT_EQ(pending(m, next).flag, "2");
  m.of_pushrc("10.0.0.1", "work", "5", "!", "043", "0 ");
  EXPECT_EQ(pending(m, next).flag, "1");
  EXPECT_EQ(pending(m, next).rc, "0 ");
}

}  // namespace
