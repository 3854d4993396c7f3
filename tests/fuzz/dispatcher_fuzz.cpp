// The receive dispatcher with rows pending, a business window that answers
// terminal requests (nesting a reply wait inside the dispatch), and replies
// queued for resending: commands record rows and wait for them, while
// arbitrary datagrams and exact answers arrive.
// Properties: dispatching never adds or removes a pending row; every result
// code stays in its range; no pending row outlives its command (after the
// final wait the row is gone, and answers and resends leave none behind); a
// frame that ends inside its header marks no row; an acknowledgement that
// arrived is reported even when the answer came right behind it; every
// terminal request reaches the business window once, never dropped; a resend
// pass only ever shrinks the queue.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "link/business_window.h"
#include "platform/text.h"
#include "tests/fuzz/engine_fuzz.h"

namespace {

using fuzz::check;
using wuq::n_cst_wuqmanager;

// The row of a command in flight, and the fields its answers carry.
struct Command {
  std::int32_t key;
  std::string agent, head, term, func, sequ;
};

// Answers every terminal request at once, as a business window would, so
// that the answer's own reply wait runs nested inside the dispatch.
class AnsweringWindow : public wuq::BusinessWindow {
 public:
  explicit AnsweringWindow(n_cst_wuqmanager& m) : m_(m) {}
  void yvt_work_request(const std::string& agent, std::int16_t termno, std::int16_t sequ,
                        const std::string&) override {
    ++requests;
    const std::int16_t rc = m_.of_workresponse(agent, termno, sequ, "ok");
    check(rc >= -1 && rc <= 1, "answer result in range");
  }

  long requests = 0;

 private:
  n_cst_wuqmanager& m_;
};

// Every pending row: key -> what answers write into it (the flag, the
// answer's text and the acknowledgement's text).
std::map<std::int64_t, std::vector<std::string>> rows(const n_cst_wuqmanager& m) {
  std::map<std::int64_t, std::vector<std::string>> out;
  const platform::RowStore& t = *m.ids_pollbuffer;
  for (long r = 1; r <= t.row_count(); ++r) {
    auto& marks = out[t.get_number(r, "pkid").value.value_or(-1)];
    for (const char* column : {"flag", "rc", "ackrc"}) marks.push_back(t.get_text(r, column).value.value_or("<null>"));
  }
  return out;
}

// Whether the text is a terminal request the business window must get: the
// request function in a work frame, or in the menu program a wk frame, whose
// whole header came (the received text's final blank is no part of it).
bool is_request(std::string_view text, bool menu) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  const std::size_t own = text.ends_with(' ') ? text.size() - 1 : text.size();
  const bool work = text.starts_with(n_cst_wuqmanager::pack_wk);
  const bool wk = !work && menu && text.starts_with(n_cst_wuqmanager::pack_wkh);
  return ((work && own >= 12) || (wk && own >= 13)) && text[5] == '?';
}

class Run {
 public:
  explicit Run(FuzzedDataProvider& in) : in_(in), engine_(in.ConsumeBool()), m_(engine_.manager), window_(m_) {
    if (in.ConsumeBool()) m_.of_setbusswin(&window_);
  }

  void step() {
    switch (in_.ConsumeIntegralInRange(0, 7)) {
      case 0: record(); break;
      case 1: dispatch_raw(); break;
      case 2: answer_one(); break;
      case 3: wait_agent(); break;
      case 4: wait_final(); break;
      case 5: acknowledged_then_answered(); break;
      case 6: queue_reply(); break;
      default: resend_pass(); break;
    }
    check(m_.ids_pollbuffer->row_count() == static_cast<long>(commands_.size()), "no pending row outlives its command");
  }

 private:
  bool menu() const { return m_.variant().wk_frames; }
  std::string from() { return fuzz::kSwitches[in_.ConsumeIntegralInRange<std::size_t>(0, fuzz::kSwitches.size() - 1)]; }
  Command* pick() {
    if (commands_.empty()) return nullptr;
    return &commands_[in_.ConsumeIntegralInRange<std::size_t>(0, commands_.size() - 1)];
  }

  // A command's row, as the command set records one before it sends. Rows
  // in flight never share the fields an answer is matched by.
  void record() {
    if (commands_.size() >= 48) return;
    Command c;
    const int kind = in_.ConsumeIntegralInRange(0, menu() ? 2 : 1);
    if (kind == 0) {
      const char digit = "123456789ABCDEF"[in_.ConsumeIntegralInRange(0, 14)];
      c = {0, from(), n_cst_wuqmanager::pack_wk, std::string(1, digit), n_cst_wuqmanager::work_request, ""};
    } else if (kind == 1) {
      // Functions 0 and 1 are broadcast; their rows carry no address.
      const char func = "0123456789"[in_.ConsumeIntegralInRange(0, 9)];
      const std::string agent = func <= '1' ? std::string(n_cst_wuqmanager::broadcast_agent) : from();
      c = {0, agent, n_cst_wuqmanager::pack_cf, "D", std::string(1, func), ""};
    } else {
      const std::string agent = from();
      const std::string term = platform::text::zero_pad(in_.ConsumeIntegralInRange(0, 999), 3);
      c = {0, agent, n_cst_wuqmanager::pack_wkh, term, n_cst_wuqmanager::work_request, ""};
    }
    c.sequ = m_.of_getsequ();
    for (const auto& o : commands_)
      if (o.agent == c.agent && o.head == c.head && o.term == c.term && o.sequ == c.sequ) return;
    c.key = m_.of_pushmsg(c.agent, c.head, c.term, c.func, c.sequ, "data");
    commands_.push_back(c);
  }

  void dispatch(const std::string& agent, const std::string& text) {
    const long before = m_.ids_pollbuffer->row_count();
    m_.yvt_process(agent, n_cst_wuqmanager::wuq_port, text);
    check(m_.ids_pollbuffer->row_count() == before, "dispatching adds or removes no row");
  }

  void dispatch_raw() {
    const std::string agent = from();
    const std::string text = in_.ConsumeRandomLengthString(64);
    const auto before = rows(m_);
    const long requests_before = window_.requests;
    dispatch(agent, text);
    // Head, terminal, function, sequence and length take 12 bytes.
    if (platform::text::ltrim_blanks(text).size() < 12) check(rows(m_) == before, "a truncated frame marks no row");
    if (m_.iw_busswin != 0)
      check(window_.requests - requests_before == (is_request(text, menu()) ? 1 : 0), "each request delivered once");
  }

  // The exact frame a switch or terminal sends back for `c`, as received.
  void answer(const Command* c, const std::string& func, const std::string& reply) {
    if (c == nullptr) return;
    std::string text = " " + c->head;
    if (c->head == n_cst_wuqmanager::pack_cf)
      text += "U" + c->func;
    else
      text += c->term + func;
    text += c->sequ + platform::text::zero_pad(static_cast<long long>(reply.size()), 3);
    if (c->head == n_cst_wuqmanager::pack_wkh) text += "0";
    // Replies to a broadcast come from whichever switch answers.
    const std::string agent = c->agent == n_cst_wuqmanager::broadcast_agent ? from() : c->agent;
    dispatch(agent, text + reply + " ");
  }

  void answer_one() {
    const Command* c = pick();
    const char* func = in_.ConsumeBool() ? n_cst_wuqmanager::work_agentmsg : n_cst_wuqmanager::work_response;
    answer(c, func, in_.ConsumeRandomLengthString(24));
  }

  void wait_agent() {
    Command* c = pick();
    if (c == nullptr) return;
    std::string rc;
    const std::int16_t r = m_.of_popuprc_agent(c->key, rc);
    check(r == -1 || r == 1, "acknowledgement wait result in range");
  }

  void wait_final() {
    if (commands_.empty()) return;
    const std::size_t i = in_.ConsumeIntegralInRange<std::size_t>(0, commands_.size() - 1);
    std::string rc;
    const std::int16_t r = m_.of_popuprc(commands_[i].key, rc);
    check(r == -1 || r == 1, "final wait result in range");
    check(rows(m_).count(commands_[i].key) == 0, "the final wait removes its row");
    commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // The switch's "^" and the terminal's "!" both arrive before the command
  // looks: the acknowledgement wait still sees the acknowledgement, and the
  // final wait the answer.
  void acknowledged_then_answered() {
    Command* c = pick();
    if (c == nullptr || c->head == n_cst_wuqmanager::pack_cf || c->term == "0") return;
    const std::string answer_text = in_.ConsumeRandomLengthString(16);
    answer(c, n_cst_wuqmanager::work_agentmsg, "ack");
    answer(c, n_cst_wuqmanager::work_response, answer_text);
    std::string rc;
    check(m_.of_popuprc_agent(c->key, rc) == 1, "an acknowledgement that arrived is reported");
    check(m_.of_popuprc(c->key, rc) == 1 && rc == answer_text + " ", "the answer is read after it");
    commands_.erase(commands_.begin() + (c - commands_.data()));
  }

  void queue_reply() {
    const auto kind = in_.ConsumeIntegralInRange<std::int16_t>(-1, 2);
    const std::string agent = from();
    const auto termno = in_.ConsumeIntegral<std::int16_t>();
    const std::string funcid = in_.ConsumeRandomLengthString(4);
    const auto sequ = in_.ConsumeIntegral<std::int16_t>();
    m_.of_pushdownbuffer(kind, agent, termno, funcid, sequ, in_.ConsumeRandomLengthString(32));
  }

  void resend_pass() {
    const long before = m_.ids_downbuffer->row_count();
    m_.yvt_retrysend();
    const platform::RowStore& q = *m_.ids_downbuffer;
    check(q.row_count() <= before, "a resend pass only shrinks the queue");
    for (long r = 1; r <= q.row_count(); ++r)
      check(q.get_number(r, "timecnt").value.value_or(0) <= m_.variant().retry_attempt_limit, "attempts bounded");
  }

  FuzzedDataProvider& in_;
  fuzz::Engine engine_;
  n_cst_wuqmanager& m_;
  AnsweringWindow window_;
  std::vector<Command> commands_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::init_event_loop(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Run run(in);
  while (in.remaining_bytes() > 0) run.step();
  return 0;
}
