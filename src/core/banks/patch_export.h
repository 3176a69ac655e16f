#pragma once

#include <array>
#include <string>
#include <string_view>

// The two patch-name files sequencer applications read to show program names:
// a Cubase patch-name script and a Cakewalk instrument definition, built from
// the names of the three banks, and the patch view's plain listing of a bank.
// Names are written as stored (16 bytes, never trimmed), control bytes shown
// as blanks so that a line is always one line.
namespace CubCake {

// The bank names the texts are built from: [bank][slot], 16 bytes each.
using BankNames = std::array<std::array<std::string, 128>, 3>;
// The names of the bank table as they are now.
BankNames currentNames();

inline constexpr const char* MakerAddress = "https://corvanta.org/";
inline constexpr std::string_view Separator =
    "; ----------------------------------------------------------------------";

// The whole Cubase script (329 lines) and its parts.
std::string CreateCubScr(const BankNames& names, std::string_view nl);
std::string CubPSHead(std::string_view nl);
std::string CubPSProgramBn(const BankNames& names, std::string_view nl);
// One bank's block of 105 lines (programs 1..100 in four groups of 25).
std::string CUB_SEGMENT(std::string_view title, char letter, int bankSelectMsb, int bank,
                        const std::array<std::string, 128>& names, std::string_view nl);

// The whole Cakewalk definition (409 lines) and its parts.
std::string CreateCakeScr(const BankNames& names, std::string_view nl);
std::string CakePSProgramBn(const BankNames& names, std::string_view nl);
std::string CakeInsDefBnk(std::string_view nl);
std::string CAKEBRAKE(std::string_view nl);

// What an export did: the text built (kept for display even when the write
// failed), whether the file was written, and the message for the user (empty
// when there is nothing to tell).
struct ExportResult {
  std::string text;
  bool written = false;
  std::string message;
};

// Builds the script and writes it to path through the safe save; "created"
// is told only after the whole file is in place.
ExportResult CreateCubFile(const BankNames& names, const std::string& path, std::string_view nl);
// Paths shorter than this are refused: nothing is written.
inline constexpr size_t ShortestCakePath = 10;
ExportResult CreateCakeFile(const BankNames& names, const std::string& path, std::string_view nl);

// The patch view's listing of one bank: the caption, an empty line, then one
// line per slot: letter, three-digit slot, two blanks, the name.
std::string bankListing(const BankNames& names, int bank, std::string_view caption, std::string_view nl);
// What the patch view shows of an export text: the first 32000 bytes and a
// cut mark when it is longer.
inline constexpr size_t ShownLimit = 32000;
std::string shownExport(std::string_view text, std::string_view nl);

}  // namespace CubCake
