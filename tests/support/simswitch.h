#pragma once
// A simulated switch: a peer on the wire that answers the PC's frames by a
// small script, sends heartbeats and terminal requests on demand, and records
// every datagram it receives. It runs its own thread, so it answers while a
// test's user-interface thread waits inside a command.
//
//   wuqtest::SimSwitch sw({.ip = "127.0.0.2"});
//   ... run a command against 127.0.0.2:16100 ...
//   auto f = sw.wait_for_frame(1, 2000);   // the command's frame, parsed
//
// It binds ip:16100 for unicast and, optionally, 0.0.0.0:16100 for
// broadcasts (all with SO_REUSEADDR, so several switches can run at once on
// 127.0.0.2, 127.0.0.3, ...). Everything it sends leaves from ip:16100 to the
// PC's address and port. Only addresses on loopback are accepted: 127.0.0.0/8,
// or one assigned to the loopback device (as the lab network does). A second
// switch on an address already in use in the same network (another simswitch
// program in the lab network, say) waits for the first to go.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/sim_frames.h"

namespace wuqtest {

// One datagram to send in answer to a frame. Replies to one frame go out in
// order; each waits delay_ms after the one before it (the first after the
// frame's arrival).
struct Reply {
  std::string text;
  int delay_ms = 0;
};

// Decides the answers to one received frame; runs on the switch's thread.
using ReplyHandler = std::function<std::vector<Reply>(const Frame&)>;

// How the switch and its terminals answer when no handler is set.
struct Script {
  // conf frames with direction "D": "confU" + function + sequence + "000" +
  // text, where the text is the room list for function "5", the settings for
  // function "6" and conf_reply otherwise.
  bool conf_answer = true;
  std::string conf_reply = "ok";
  std::string rooms = "1:101\t2:102";       // TAB-separated "termdigit:room"
  std::optional<std::string> settings;      // nine TAB-separated fields;
                                            // unset: default_settings()
  int conf_delay_ms = 0;

  // Commands ("?") in work and wk frames: the switch acknowledges ("^"), then
  // the terminal responds ("!"). A command to every terminal (terminal 0) is
  // answered by the acknowledgement alone unless respond_to_all is set.
  bool ack = true;
  std::string ack_text = "ok";  // "isbusy" or any refusal
  int ack_delay_ms = 0;
  bool respond = true;
  std::string response_text = "1";
  int response_delay_ms = 0;
  bool response_first = false;  // the terminal's response overtakes the ack
  bool respond_to_all = false;

  // The PC's answers ("!") to terminal requests: the switch confirms them.
  bool answer_ack = true;
  std::string answer_ack_text = "ok";
  int answer_ack_delay_ms = 0;
};

// One datagram seen by the switch, for a monitor (the simswitch program).
struct Traffic {
  bool outgoing = false;
  Via via = Via::Unicast;  // incoming only
  std::string peer;        // "ip:port"
  std::string bytes;
  std::string error;       // outgoing: why the send failed, empty when sent
};

struct SimSwitchOptions {
  std::string ip = "127.0.0.2";
  // Off by default: a switch then records only what was sent to its address.
  bool listen_broadcast = false;
  std::string pc_ip = "127.0.0.1";
  std::uint16_t pc_port = kPcPort;
  std::string version = "V1.02.03";  // 8 characters on the wire
  std::string port_text = "16100";   // the port the heartbeat names
  int heartbeat_ms = 0;              // 0: heartbeats only on demand
  Script script;
  // Called for every datagram received or sent, on the thread that handled
  // it; must be thread-safe.
  std::function<void(const Traffic&)> monitor;
};

// Settings a switch reports by default: MAC, its own IP, gateway, netmask,
// PC address and port, wired, 9600 baud, every terminal polled.
std::string default_settings(std::string_view ip, std::string_view pc_ip, std::uint16_t pc_port);

class SimSwitch {
 public:
  // Binds the sockets and starts the thread; throws std::runtime_error when
  // an address is not loopback or a socket cannot be bound.
  explicit SimSwitch(SimSwitchOptions options = {});
  ~SimSwitch();
  SimSwitch(const SimSwitch&) = delete;
  SimSwitch& operator=(const SimSwitch&) = delete;

  const std::string& ip() const;

  // ---- answering (thread-safe; takes effect for the next frame) ----
  Script script() const;
  void set_script(Script script);
  // Replaces the script for every frame; an empty handler restores it. A
  // handler may call default_replies() for frames it leaves alone.
  void set_handler(ReplyHandler handler);
  std::vector<Reply> default_replies(const Frame& frame) const;

  // ---- sending now, from the calling thread ----
  void send_heartbeat();
  // A terminal's request: "work" + term + "?" + seq + length + data.
  void send_request(std::string_view term, std::string_view seq, std::string_view data);
  void send_raw(std::string_view text);

  // ---- what arrived ----
  std::vector<Frame> frames() const;
  std::size_t frame_count() const;
  // The k-th frame received (1-based), waiting up to timeout_ms real time.
  std::optional<Frame> wait_for_frame(std::size_t k, int timeout_ms) const;
  // The first frame with index > after that matches, waiting up to timeout_ms.
  // The predicate runs under the log's lock: it must not call this switch.
  std::optional<Frame> wait_for(const std::function<bool(const Frame&)>& match, int timeout_ms,
                                std::size_t after = 0) const;
  // Every text sent so far, in order.
  std::vector<std::string> sent() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace wuqtest
