#pragma once
// The settings window's form without the window: the texts of its fields as
// plain values, how a group of them is joined into what goes to a switch, the
// checks a group passes before it is sent, and how a switch's read-back fills
// the form. Every text is GBK bytes, as the engine sends it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wuqset {

using Octets = std::array<std::string, 4>;   // first part first
using MacParts = std::array<std::string, 6>;

struct SettingsForm {
  std::string switch_address;  // ddlb_2
  MacParts mac;                // sle_5 ... sle_10
  Octets server_ip;            // em_11, em_12, em_13, em_14
  std::string server_port;     // em_15: also the port the window listens on
  Octets ip;                   // em_1, em_2, em_3, em_4
  Octets gateway;              // em_9, em_8, em_7, em_6
  Octets netmask;              // em_5, em_10, em_16, em_17
  bool wired = true;           // rb_1 selected, else rb_2
  std::string baud;            // ddlb_1
  std::array<bool, 15> polled{};        // cbx_1 ... cbx_15, terminal 1 first
  std::array<std::string, 4> idle;      // sle_1 (welcome text), sle_2 ... sle_4
};

// ---- what a group sends: its parts joined as they stand --------------------
std::string dotted(const Octets& parts);        // "a.b.c.d"
std::string mac_text(const MacParts& parts);     // "a-b-c-d-e-f"
std::string poll_flag(const std::array<bool, 15>& polled);  // 15 of '1'/'0'
char comm_type(bool wired);                      // '0' wired, '1' wireless

// ---- checks before sending ------------------------------------------------
// Every part one to three decimal digits with a value up to 255 ("001" passes).
bool complete_address(const Octets& parts);
// Every part exactly two hexadecimal digits, either case.
bool complete_mac(const MacParts& parts);
// The port of a text of one to five decimal digits with a value 1 to 65535;
// nothing for any other text.
std::optional<std::uint16_t> port_number(std::string_view text);

// ---- read-back --------------------------------------------------------------
// The nine settings a switch reports on connect, as the engine fills them
// from the received text; a field the reply does not carry stays empty (the
// type as the zero character).
struct ReadBack {
  std::string mac;         // six parts joined by "-"
  std::string ip;          // the switch's own address, dotted
  std::string gateway;
  std::string netmask;
  std::string server_ip;   // the management program's address
  std::string server_port;
  char comm_type = '\0';   // '0' wired, '1' wireless
  std::string baud;
  std::string poll_flag;   // one character per terminal 1 to 15
};

// Fills every group the read-back covers: a box whose part is missing is
// emptied, the port and the baud rate take their texts as they came, an
// absent or unknown type selects wireless, an absent flag clears every box.
// The one blank that ends every received text, held by the reply's last
// field, is no part of its value and is dropped first. The switch address
// and the idle texts are left alone.
void apply_read_back(ReadBack reply, SettingsForm& form);

}  // namespace wuqset
