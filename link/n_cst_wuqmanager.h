#pragma once
// The terminal manager: the one object through which a program talks to its
// switches. It numbers and records every frame it sends, dispatches every
// frame it receives, keeps the registry of switches heard by heartbeat and the
// queue of replies owed to terminals, and offers the whole command set.
//
// Everything runs on the user-interface thread. A command waits for its
// answers in the platform's wait primitive, so received datagrams, timer ticks
// and further commands run nested inside the wait; nothing is locked.
//
// Result codes (n_base and the constants below): 1 success, -1 failure, 0
// nothing done, -2 no switch acknowledgement, -3 the switch refused or was
// busy, -4 the switch took the command but no terminal answered. Each family
// below says which of them it returns.
//
// Ownership and lifetimes: the manager owns its timing object, its two row
// tables, its registry and its services. It only refers to the messenger
// (owned by the program's window, and free to go first: the manager notices
// and sends nothing from then on) and to the business window (by handle,
// looked up at every use). A handler run inside one of the manager's waits
// may destroy the manager: every wait on the stack then ends, and the
// commands and passes that called them return -1 without touching it again.
//
// The engine core lives in link/, the command set in commands/.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "link/business_window.h"
#include "link/lifeline.h"
#include "link/n_base.h"
#include "link/n_cst_wuq_timing.h"
#include "link/wire_frame.h"
#include "link/wuq_variant.h"
#include "platform/datetime.h"
#include "platform/nullable.h"
#include "platform/rowstore.h"
#include "services/n_cst_datetime.h"
#include "services/n_cst_numerical.h"
#include "services/n_cst_string.h"

namespace wuq {

class n_cst_sockhub;

// One entry of the switch registry.
struct stru_agentlist {
  std::string agentip;        // dotted IPv4 text, the key
  std::uint16_t portno = 0;   // port named in the heartbeat
  std::int16_t heartbeat = 0; // remaining life in seconds; 0 once expired
  std::string ver;            // 8-character version text
};

class n_cst_wuqmanager : public n_base {
 public:
  // Wire constants.
  static constexpr const char* pack_ht = "htbt";
  static constexpr const char* pack_wk = "work";
  static constexpr const char* pack_cf = "conf";
  static constexpr const char* pack_wkh = "wk";  // menu program only
  static constexpr const char* work_request = "?";
  static constexpr const char* work_agentmsg = "^";
  static constexpr const char* work_response = "!";
  // Work codes: the first byte of a work command's data.
  static constexpr const char* work_synctime = "0";
  static constexpr const char* work_readroom = "1";
  static constexpr const char* work_idleinfo = "2";
  static constexpr const char* work_downmenu = "3";
  static constexpr const char* work_downlevel = "4";
  static constexpr const char* work_downcall = "5";
  static constexpr const char* work_downserviceitem = "6";
  static constexpr const char* work_downgoods = "7";
  static constexpr const char* work_hurry = "8";
  static constexpr const char* work_alarm = "9";
  static constexpr const char* work_message = "A";
  static constexpr const char* work_downgk = "B";
  static constexpr const char* work_downsk = "C";
  static constexpr const char* work_savedata = "D";
  static constexpr const char* work_setroomname = "E";
  static constexpr const char* work_setroomflag = "F";
  static constexpr const char* work_phurry = "G";
  static constexpr std::int16_t comm_broadcast = 0;
  static constexpr std::int16_t request_failure = -3;
  static constexpr std::int16_t comm_failure = -2;
  static constexpr std::int16_t wuqcomm_failure = -4;
  static constexpr std::uint16_t wuq_port = 16100;
  // What a program broadcasts to every switch's port when it starts listening.
  static constexpr const char* listen_announcement = "Start Listen......";
  // Address under which the replies to the two broadcast conf functions are filed.
  static constexpr const char* broadcast_agent = "000.000.000.000";

  // Starts the timing object at once, with or without a messenger. The
  // variant is copied; a clock it names must outlive the manager.
  explicit n_cst_wuqmanager(const WuqVariant& variant);
  ~n_cst_wuqmanager() override;
  n_cst_wuqmanager(const n_cst_wuqmanager&) = delete;
  n_cst_wuqmanager& operator=(const n_cst_wuqmanager&) = delete;

  const WuqVariant& variant() const { return variant_; }
  // Expires when this manager is destroyed; a wait holds a watch() of it.
  const Lifeline& lifeline() const { return lifeline_; }

  // ---- Lifecycle and binding -------------------------------------------
  // Both return 0 and replace what was there. The messenger stays the
  // caller's; the manager keeps only a watched pointer to it. The window is
  // kept as its handle: once it closes, nothing more reaches it.
  std::int16_t of_registerudp(n_cst_sockhub* apo_udp);
  std::int16_t of_setbusswin(platform::Window* aw_win);
  void yvt_startudp(std::uint16_t al_handle);  // declared, does nothing

  // ---- Receive dispatcher ------------------------------------------------
  // A business window may answer a request inside its handler, and so wait
  // there while the next request arrives. At most this many deliveries nest:
  // enough for one request from every terminal of two switches at once, each
  // answered without waiting behind another's reply wait. A level takes a
  // few kilobytes of stack (under 5 KB in the address sanitizer's build, see
  // bench/), so the deepest nesting stays far below the user-interface
  // thread's stack. Requests arriving beyond are held, in order,
  // and delivered once the inner handlers have returned. Held requests
  // beyond the second bound are dropped, so that a flood cannot exhaust
  // memory either.
  static constexpr int max_request_depth = 64;
  static constexpr std::size_t max_deferred_requests = 16384;
  // One received datagram: sender address and port (unused), and the text as
  // the messenger gives it (a blank in front and one at the end). Heartbeats
  // go to of_pushagent, conf replies and work/wk acknowledgements and
  // responses to of_pushrc, terminal requests to the business window. A frame
  // that ends inside its header (12 bytes, 13 for wk, not counting the
  // messenger's last blank) and every other text are dropped. Sends nothing
  // and never waits itself; the business window's handler may.
  void yvt_process(const std::string& as_agentip, std::uint16_t ai_portno, const std::string& as_msg);

  // ---- Frames and sequence numbers ---------------------------------------
  // "001" ... "255", then "001" again; one counter for every frame.
  std::string of_getsequ();
  // 1, 2, 3 ...; after the largest 32-bit key, 1 again, then on past every
  // key that a pending row still holds.
  std::int32_t of_getkey();

  // ---- Pending-message table and reply waits ------------------------------
  // Appends a row for a frame about to be sent; returns its key.
  std::int32_t of_pushmsg(const std::string& as_agentip, const std::string& as_msghead, const std::string& as_dev_way,
                          const std::string& as_func, const std::string& as_sequ, const std::string& as_msgdata);
  // Marks the oldest row that a received frame answers: 1 marked, -1 none
  // matches. A switch acknowledgement for a single terminal is kept apart
  // from the final answer, so neither erases the other whatever their order.
  std::int16_t of_pushrc(const std::string& as_agentip, const std::string& as_msghead, const std::string& as_dev_way,
                         const std::string& as_func, const std::string& as_sequ, const std::string& as_rc);
  // 1 with the switch acknowledgement's text as soon as one has arrived (the
  // row stays for of_popuprc); -1 after the variant's acknowledgement wait,
  // at once for a key without a row, or when the manager is destroyed
  // meanwhile. `as_rc` changes only on 1.
  std::int16_t of_popuprc_agent(std::int32_t al_pkid, std::string& as_rc);
  // 1 with the final answer's text; -1 after the variant's reply wait, for a
  // key without a row, or when the manager is destroyed meanwhile. The row is
  // removed either way. `as_rc` changes only on 1.
  std::int16_t of_popuprc(std::int32_t al_pkid, std::string& as_rc);

  // ---- Switch registry and heartbeat --------------------------------------
  // Registry size: a site has a handful of switches. Beyond it, heartbeats of
  // new addresses are ignored while every entry is live, so no count of the
  // registry can pass the range of its 16-bit result.
  static constexpr std::size_t max_agents = 256;
  // `as_msg`: the received text from "htbt" on; `as_sender`: the address the
  // datagram came from. Always 1. Files the switch, answers it with a time
  // sync when the clock is set and posts yvt_AgentListChanged; does nothing
  // when the text is not "htbt" + 8 characters + dotted address + TAB + port,
  // when the address is not the sender's, or when the registry is full of
  // live switches and the address is new.
  std::int16_t of_pushagent(const std::string& as_msg, const std::string& as_sender);
  // A time-sync frame to the switch when the clock is set; nothing otherwise.
  void yvt_synctime(const std::string& as_agentip, std::uint16_t ai_portno);
  // One timer tick: a countdown step each second (lives, notices, clock).
  void yvt_agentcounter();
  // Append to the caller's arrays (never emptied first). of_getagentlist:
  // the live switches' addresses, returning how many; of_getagentlistall:
  // every entry with its life, returning the number of entries (at most
  // max_agents).
  std::int16_t of_getagentlist(std::vector<std::string>& as_agentip);
  std::int16_t of_getagentlistall(std::vector<std::string>& as_agentip, std::vector<std::int16_t>& ai_heartbeat);
  // 1 with the first live switch's address, port and version; -1 with the
  // arguments unchanged when none lives.
  std::int16_t of_getfirstagent(std::string& as_agentip, std::uint16_t& ai_portno, std::string& as_ver);
  // 0; sets the clock (null stops the time sync and the clock).
  std::int16_t of_settime(const platform::Nullable<platform::DateTime>& adt_now);

  // ---- Queued replies and retry --------------------------------------------
  // 0; queues an answer (kind 0) or a hurry request (kind 1) for the next
  // resend pass.
  std::int16_t of_pushdownbuffer(std::int16_t ai_ptype, const std::string& as_agentip, std::int16_t ai_termno,
                                 const std::string& as_funcid, std::int16_t ai_sequ, const std::string& as_rcdata);
  // Answers a terminal request and waits for the switch: 1 confirmed with
  // "ok", 0 the switch is busy ("isbusy" in any case), -1 any other reply,
  // no reply, a terminal or sequence number the header cannot hold, data too
  // long for one frame, or the manager destroyed while it waited.
  std::int16_t of_workresponse(const std::string& as_agentip, std::int16_t ai_termno, std::int16_t ai_sequ,
                               const std::string& as_rc);
  // Sends every queued row once, last to first; a row goes when confirmed or
  // when its attempts are used up. Does nothing while a pass is running.
  void yvt_retrysend();

  // ---- Work commands: downloads, clears and saves, terminal operations -------
  // One work frame to terminal `ai_termno` (0: every terminal) of the switch
  // at `as_agentip`:`ai_portno`, then up to two waits. Result:
  //   1   the answer's reply text begins "1" or "ok";
  //  -1   it begins with neither; or nothing was sent: a terminal number the
  //       terminal field cannot hold (0-31 in the menu program, 0-15 in the
  //       settings program, 0-999 in a wk frame), data over 999 bytes, or a
  //       command the settings program does not have (of_sendsms, of_hurry_p
  //       and work codes "B" to "G"); or the manager destroyed while waiting;
  //   0   terminal 0 (or a command without the acknowledgement wait): no
  //       answer within the reply wait;
  //  -2   no switch acknowledgement and no answer;
  //  -3   the switch acknowledged without "ok", and no answer came;
  //  -4   the switch acknowledged with "ok", and no terminal answered.
  // Exceptions are noted at the command.

  // ---- List downloads (work codes 3-7, A-C, E, F) ---------------------------
  std::int16_t of_downmenu(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                           const std::string& as_menudata);
  std::int16_t of_downlevel(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                            const std::string& as_item);
  std::int16_t of_downcall(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                           const std::string& as_item);
  std::int16_t of_downserviceitem(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                                  const std::string& as_item);
  std::int16_t of_downgoods(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                            const std::string& as_item);
  std::int16_t of_sendsms(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                          const std::string& as_msgtxt);
  std::int16_t of_downgk(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                         const std::string& as_item);
  std::int16_t of_downsk(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                         const std::string& as_item);
  std::int16_t of_setroomname(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                              const std::string& as_name);
  std::int16_t of_setroomflag(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                              const std::string& as_flag);

  // ---- List clears and save --------------------------------------------------
  std::int16_t of_clearmenu(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno);
  std::int16_t of_clearserviceitem(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno);
  std::int16_t of_clearcall(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno);
  std::int16_t of_cleargoods(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno);
  std::int16_t of_clearlevel(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno);
  std::int16_t of_cleargk(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno);
  std::int16_t of_clearsk(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno);
  std::int16_t of_savedata(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno);

  // ---- Terminal operations -------------------------------------------------------
  std::int16_t of_setidleinfo(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                              const std::string& as_chambername, const std::string& as_info1,
                              const std::string& as_info2, const std::string& as_info3);
  // Always 0: sends the manager's clock (nothing while it is null) and
  // waits for nothing.
  std::int16_t of_synctime(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                           const platform::Nullable<platform::DateTime>& adt_time);
  std::int16_t of_alarm(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno);
  // Without the acknowledgement wait (of_hurry in the menu program,
  // of_hurry_p always): 0 for any terminal when no answer comes.
  std::int16_t of_hurry(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                        const std::string& as_emplstr);
  std::int16_t of_hurry_p(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                          const std::string& as_emplstr);
  // 1 with any answer's reply text (the room code) in `as_roomcode`.
  std::int16_t of_checkwuq(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                           std::string& as_roomcode);
  // The menu program: a text in a wk frame, with the acknowledgement wait
  // for terminal 0 only. The settings program: the text message of work code
  // "A" (the menu program's of_sendsms).
  std::int16_t of_sendmsg(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                          const std::string& as_msgtxt);

  // ---- Switch configuration ----------------------------------------------------------
  // One conf frame, one reply wait. 1 the reply begins "ok"; -1 any other
  // reply, no reply, data over 999 bytes, or the manager destroyed while it
  // waited. of_setmac and of_setnet broadcast to every switch.
  std::int16_t of_setmac(const std::string& as_mac);
  std::int16_t of_setnet(const std::string& as_ip, const std::string& as_netway, const std::string& as_submask);
  std::int16_t of_setserver(const std::string& as_agentip, std::uint16_t ai_portno, const std::string& as_serverip,
                            std::uint16_t ai_port);
  std::int16_t of_setcommtype(const std::string& as_agentip, std::uint16_t as_portno, char ac_type,
                              const std::string& as_baudrate);
  std::int16_t of_setwuqflag(const std::string& as_agentip, std::uint16_t ai_portno, const std::string& as_wuqflag);
  // 1 with the whole reply (poll flags and room list) in `as_flag_room`; -1
  // without a reply.
  std::int16_t of_getwuqflag_room(const std::string& as_agentip, std::uint16_t ai_portno, std::string& as_flag_room);
  // 1 with the reply's TAB-separated fields in the nine arguments (a short
  // reply fills the leading ones and leaves the rest); -1 without a reply,
  // the arguments unchanged.
  std::int16_t of_handshaking(const std::string& as_agentip, std::uint16_t ai_portno, std::string& as_mac,
                              std::string& as_agentip1, std::string& as_gateway, std::string& as_subnetmask,
                              std::string& as_serverip, std::string& as_serverport, char& ac_commtype,
                              std::string& as_baudrate, std::string& as_pollflag);

  // ---- State (named as the design names it) ------------------------------------------
  // Not owned: the program's window owns the messenger; null once it is gone.
  Watched<n_cst_sockhub> inv_sockhub;
  // Written only by the registry (an index of addresses rides along).
  std::vector<stru_agentlist> istru_agentlist;
  // Owned; points back at this manager, and goes before the tables.
  std::unique_ptr<n_cst_wuq_timing> inv_wuq_timing;
  services::n_cst_string inv_string;
  // Owned: pending messages (dw_messagebuffer) and queued replies (dw_downbuffer).
  std::unique_ptr<platform::RowStore> ids_pollbuffer;
  std::unique_ptr<platform::RowStore> ids_downbuffer;
  std::int16_t ii_sequ = 0;
  std::int32_t il_key = 0;
  services::n_cst_numerical inv_numerical;
  services::n_cst_datetime inv_datetime;
  platform::Nullable<platform::DateTime> idt_now;
  platform::Hwnd iw_busswin = 0;  // a handle, not a pointer: looked up at each use
  std::int16_t ii_heartbeattimer = 0;
  bool ib_isretry = false;

 private:
  // command set
  // When a work command waits for the switch's acknowledgement (step 1)
  // before the final answer, and how it reads that answer.
  enum class SwitchWait { WhenSingleTerminal, WhenAllTerminals, Never };
  enum class ReplyRule { OneOrOk, AnyAnswer };
  struct WorkFrame {
    std::string head;                    // "work" or "wk"
    std::string data;                    // work code, TAB, text (or the wk text)
    const char* length_field = nullptr;  // fixed length field, or nullptr to count the data
    SwitchWait switch_wait = SwitchWait::WhenSingleTerminal;
    ReplyRule rule = ReplyRule::OneOrOk;
    std::string* reply_out = nullptr;    // the caller's, for one command: the answer's text (AnyAnswer)
    bool awaits_answer = true;           // false: no pending row, no wait, result 0
    bool menu_program_only = false;      // refused (-1) where the variant lacks the newer commands
  };
  // The three-digit length field: the most data one frame can announce.
  static constexpr std::size_t max_frame_data = 999;
  // -1 at once, with nothing sent and no sequence number taken, when the
  // terminal number or the data cannot be written into the frame's fields.
  std::int16_t run_work(const std::string& as_agentip, std::uint16_t ai_portno, std::int16_t ai_termno,
                        const WorkFrame& frame);
  // 1 with the conf reply's text in `reply`; -1 when the data does not fit
  // the frame or no reply came.
  std::int16_t run_conf(const std::string& as_agentip, std::uint16_t ai_portno, char func, const std::string& data,
                        std::string& reply);
  std::int16_t set_conf(const std::string& as_agentip, std::uint16_t ai_portno, char func, const std::string& data);
  std::int16_t download(const char* code, const std::string& as_agentip, std::uint16_t ai_portno,
                        std::int16_t ai_termno, const std::string& text);
  std::int16_t clear(const char* data, const std::string& as_agentip, std::uint16_t ai_portno,
                     std::int16_t ai_termno);

  // link core
  // Where a frame goes: to one switch's address and port, or to every host
  // on the switches' port.
  enum class Route { ToSwitch, Broadcast };
  // The one-character terminal field of a work frame; none for a number the
  // variant's digits cannot write as one character.
  std::optional<std::string> terminal_field(std::int16_t ai_termno) const;
  // Three digits counting `bytes`.
  static std::string length_field(std::size_t bytes);
  void send_frame(const std::string& as_agentip, std::uint16_t ai_portno, const WireFrame& frame,
                  Route route = Route::ToSwitch);
  // Records the frame's pending row, then sends it; the row's key. A
  // broadcast's row is filed under broadcast_agent.
  std::int32_t record_and_send(const std::string& as_agentip, std::uint16_t ai_portno, const WireFrame& frame,
                               Route route = Route::ToSwitch);
  // The reply waits' millisecond clock: the variant's, else the steady clock.
  const platform::MsClock& clock() const;
  // The row of the pending key `al_pkid`; 0 when there is none.
  long find_pending(std::int32_t al_pkid) const;
  // Shared by the two reply waits: a switch acknowledgement received (its
  // text), or the final answer (flag "1", its text).
  enum class Mark { Acknowledged, Answered };
  std::int16_t wait_for_mark(std::int32_t al_pkid, Mark mark, std::uint32_t limit_ms, bool remove,
                             std::string& as_rc);

  // A terminal request on its way to the business window.
  struct TerminalRequest {
    std::string agentip;
    std::int16_t termno;
    std::int16_t sequ;
    std::string data;
  };
  // Raises yvt_work_request now, or, while max_request_depth deliveries are
  // already on the stack, once the innermost of them has returned.
  void deliver_request(TerminalRequest request);
  int request_depth_ = 0;
  std::deque<TerminalRequest> deferred_requests_;

  // Whether the pending keys have started again at 1: only then can a new key
  // meet one still in use.
  bool keys_wrapped_ = false;

  // Registry entry of each address heard, for lookups that do not depend on
  // the registry's size.
  std::unordered_map<std::string, std::size_t> agent_index_;

  WuqVariant variant_;
  Lifeline lifeline_;
};

}  // namespace wuq
