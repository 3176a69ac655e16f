/*
 * Turns the banks' program names into two export texts and a plain listing. currentNames fills the
 * names from the live program table. CreateCubScr joins a header, one segment per bank and an end
 * line. CreateCakeScr places a patch-name section and an instrument-definition section after
 * separator lines. The Create*File functions write a text and phrase the message to show. Every
 * line ends with the caller's nl, and every name passes through BankTexts::shownName, so a stored
 * control byte cannot break a line.
 */
#include "core/banks/patch_export.h"

#include "core/banks/bank_texts.h"
#include "core/files/whole_file.h"
#include "core/state/declaration_module.h"

namespace CubCake {
namespace {

constexpr int GroupSize = 25;
constexpr int ScriptPrograms = 100;  // the script lists programs 1..100 of a bank

char letterOf(int bank) { return static_cast<char>('A' + bank); }

std::string line(std::string_view text, std::string_view nl) {
  std::string out(text);
  out += nl;
  return out;
}

}  // namespace

BankNames currentNames() {
  BankNames names;
  for (size_t b = 0; b < names.size(); ++b)
    for (size_t s = 0; s < names[b].size(); ++s) {
      const ProgramRef& p = Declaration_Module::EVL_PROG[b][s];
      // An empty slot has a null reference and is exported as an empty name.
      names[b][s] = p ? p->Name() : std::string();
    }
  return names;
}

std::string CubPSHead(std::string_view nl) {
  std::string out;
  for (std::string_view l : {std::string_view("[cubase parse file]"), std::string_view("[parser version 0001]"),
                             std::string_view("")})
    out += line(l, nl);
  out += line("[creators first name]Brellquist Doruz", nl);
  out += line(std::string("[creators last name]") + MakerAddress, nl);
  for (std::string_view l : {"[device manufacturer]Waldorf", "[device name]ZIZ Doruz", "[script name]ZIZ Doruz",
                             "[script version]version 1.00", "", "[define patchnames]", ""})
    out += line(l, nl);
  return out;
}

std::string CUB_SEGMENT(std::string_view title, char letter, int bankSelectMsb, int bank,
                        const std::array<std::string, 128>& names, std::string_view nl) {
  const std::string L(1, letter);
  std::string out = line("[g1] " + std::string(title), nl);
  // 100 programs in groups of 25 make four groups, headed A001 - A025 through A076 - A100 for bank
  // A. Slots 101 to 128 are not listed.
  for (int group = 0; group < ScriptPrograms / GroupSize; ++group) {
    const int first = group * GroupSize;
    // only the first group line carries eight blanks: the files in use look so
    const std::string gap = group == 0 ? "        " : " ";
    out += line("[g2]" + gap + L + BankTexts::slotDigits(first) + " - " + L +
                    BankTexts::slotDigits(first + GroupSize - 1),
                nl);
    // Each line carries the 0-based program number, the bank-select value and the bank, then the
    // 1-based label. Slot 25 of bank A reads "[p3, 25, 0, 0] A026  <name>".
    for (int s = first; s < first + GroupSize; ++s)
      out += line("[p3, " + std::to_string(s) + ", " + std::to_string(bankSelectMsb) + ", " + std::to_string(bank) +
                      "] " + L + BankTexts::slotDigits(s) + "  " +
                      BankTexts::shownName(names[static_cast<size_t>(s)]),
                  nl);
  }
  return out;
}

std::string CubPSProgramBn(const BankNames& names, std::string_view nl) {
  std::string out = line("[mode] Programs", nl);
  for (int b = 0; b < 3; ++b)
    out += CUB_SEGMENT("Programs " + std::string(1, letterOf(b)), letterOf(b), 0, b, names[static_cast<size_t>(b)], nl);
  return out;
}

std::string CreateCubScr(const BankNames& names, std::string_view nl) {
  return CubPSHead(nl) + CubPSProgramBn(names, nl) + line("[end]", nl);
}

std::string CAKEBRAKE(std::string_view nl) { return line(Separator, nl); }

std::string CakePSProgramBn(const BankNames& names, std::string_view nl) {
  std::string out(nl);
  for (int b = 0; b < 3; ++b) {
    const std::string L(1, letterOf(b));
    out += line("[ZIZ Doruz Program Bank " + L + "]", nl);
    // The lines run from "0=A001 <name>" to "127=A128 <name>", all 128 slots. A blank line closes
    // each bank, and one more follows the last.
    for (int s = 0; s < 128; ++s)
      out += line(std::to_string(s) + "=" + L + BankTexts::slotDigits(s) + " " +
                      BankTexts::shownName(names[static_cast<size_t>(b)][static_cast<size_t>(s)]),
                  nl);
    out += nl;
  }
  out += nl;
  return out;
}

std::string CakeInsDefBnk(std::string_view nl) {
  std::string out = line(".Instrument Definitions", nl);
  out += nl;
  out += line("[ZIZ Doruz Programs]", nl);
  // Patch[0] to Patch[2] name the bank sections that CakePSProgramBn writes, so the two sets of
  // titles must match.
  for (int b = 0; b < 3; ++b)
    out += line("Patch[" + std::to_string(b) + "]=ZIZ Doruz Program Bank " + std::string(1, letterOf(b)), nl);
  out += line("[ZIZ Doruz Multies]", nl);
  out += line("Patch[4192]=ZIZ Doruz Multi Bank", nl);
  out += nl;
  return out;
}

std::string CreateCakeScr(const BankNames& names, std::string_view nl) {
  std::string out = CAKEBRAKE(nl);
  out += nl;
  out += nl;
  out += line(".Patch Names", nl);
  out += CakePSProgramBn(names, nl);
  out += CAKEBRAKE(nl);
  out += nl;
  out += nl;
  out += CakeInsDefBnk(nl);
  out += nl;
  return out;
}

ExportResult CreateCubFile(const BankNames& names, const std::string& path, std::string_view nl) {
  ExportResult r;
  r.text = CreateCubScr(names, nl);
  // An empty path skips the write and gives the invalid-path message; r.text is filled either way.
  r.written = !path.empty() && WholeFile::writeText(path, r.text).ok;
  r.message = r.written ? "Cubase script created in: " + std::string(nl) + path
                        : "Invalid Path" + std::string(nl) + "Use PatchView's File Menu to set new path to Cubase script";
  return r;
}

ExportResult CreateCakeFile(const BankNames& names, const std::string& path, std::string_view nl) {
  ExportResult r;
  const std::string text = CreateCakeScr(names, nl);
  const std::string invalid =
      "Invalid Path" + std::string(nl) + "Use PatchView's File Menu to set new path to Cakewalk INS";
  // A path shorter than ShortestCakePath is refused before any write, and r.text is not filled.
  if (path.size() < ShortestCakePath) {
    // refused unwritten, but said so: a silent refusal would look like success
    r.message = invalid;
    return r;
  }
  r.text = text;
  r.written = WholeFile::writeText(path, r.text).ok;
  r.message = r.written ? "Cakewalk Instrument File created in: " + std::string(nl) + path : invalid;
  return r;
}

std::string bankListing(const BankNames& names, int bank, std::string_view caption, std::string_view nl) {
  if (bank < 0 || bank >= 3 || caption.empty()) return "";
  // The slot letter comes from the caption's last character, not from bank: caption "Bank B"
  // labels every line B, whichever bank's names are read.
  const char letter = caption.back();
  std::string out(caption);
  out += nl;
  out += nl;
  for (int s = 0; s < 128; ++s)
    out += line(std::string(1, letter) + BankTexts::slotDigits(s) + "  " +
                    BankTexts::shownName(names[static_cast<size_t>(bank)][static_cast<size_t>(s)]),
                nl);
  return out;
}

std::string shownExport(std::string_view text, std::string_view nl) {
  // A text of ShownLimit bytes or fewer comes back whole. A longer one is cut to its first
  // ShownLimit bytes and ends with a marker line.
  if (text.size() <= ShownLimit) return std::string(text);
  std::string out(text.substr(0, ShownLimit));
  out += nl;
  out += "--------------Cut--------------";
  return out;
}

}  // namespace CubCake
