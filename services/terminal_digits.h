#pragma once
// The terminal digit set: how a terminal number travels in the one-character
// terminal field of a work frame. The menu program uses 32 digits ("0"-"9",
// "A"-"V"), the settings program 16 ("0"-"9", "A"-"F").
namespace services {

enum class TerminalDigits : unsigned { Base32 = 32, Base16 = 16 };

}  // namespace services
