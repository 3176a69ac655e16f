/*
 * Wraps an optional 256-byte program block and reads or writes fields at fixed positions in it.
 * Every field accessor first checks isComplete, so a record without a full block reads as empty or
 * zero and ignores writes. OK and CopyFrom give such a record an empty block, and SetData replaces
 * the block whole. Showing a record goes through one static handler that all records share.
 */
#include "core/program/doruz_program.h"

#include "core/state/module_new.h"
#include "core/state/prog_lib_module.h"
#include "core/program/initial_program.h"

uint8_t Doruz_program::byte(size_t pos) const {
  // A record without a block, or a position past its end, reads as 0 rather than failing.
  if (!data_ || pos >= data_->size()) return 0;
  return (*data_)[pos];
}

bool Doruz_program::setByte(size_t pos, uint8_t value) {
  if (!data_ || pos >= data_->size()) return false;
  (*data_)[pos] = value;
  return true;
}

std::string Doruz_program::Name() const {
  if (!isComplete()) return "";
  // Bytes 184..199 are returned as they are, trailing pad spaces included.
  return std::string(data_->begin() + NamePos, data_->begin() + NamePos + NameLength);
}

void Doruz_program::SetName(const std::string& text) {
  if (!isComplete()) return;
  // Padding makes a short text fill all 16 bytes: "Hi" is written as "Hi" and 14 spaces, and a
  // text longer than 16 is cut.
  const std::string padded = text + std::string(20, ' ');
  for (size_t k = 0; k < NameLength; ++k) (*data_)[NamePos + k] = static_cast<uint8_t>(padded[k]);
}

int Doruz_program::Cat() const { return isComplete() ? (*data_)[CategoryPos] : 0; }

void Doruz_program::SetCat(int category) {
  if (!isComplete()) return;
  Bytes fresh(*data_);  // a new block replaces the old one
  // Only the low byte is stored: category 300 becomes 44.
  fresh[CategoryPos] = static_cast<uint8_t>(category & 0xFF);
  data_ = std::move(fresh);
}

std::string Doruz_program::Category() const {
  const int cat = Cat();
  // An incomplete record has Cat() 0, so it shows the first label.
  return PROG_Lib_Module::CatLabel[static_cast<size_t>(cat)];
}

std::string Doruz_program::Sequence1() const {
  if (!isComplete()) return "";
  // The 64 step bytes 120..183, one char per step.
  return std::string(data_->begin() + StepsPos, data_->begin() + StepsPos + StepCount);
}

// The second sequence, tempo and clock divide lie past a 256-byte block.
std::string Doruz_program::Sequence2() const { return ""; }
// Bytes 91 and 92 are read raw; the second-sequence getters always answer 0 or "".
int Doruz_program::BPM1() const { return isComplete() ? (*data_)[91] : 0; }
int Doruz_program::BPM2() const { return 0; }
int Doruz_program::ClockDiv1() const { return isComplete() ? (*data_)[92] : 0; }
int Doruz_program::ClockDiv2() const { return 0; }

std::string Doruz_program::GetLayerA() const {
  if (!isComplete()) return "";
  // Layer A is the block's first 200 bytes.
  return std::string(data_->begin(), data_->begin() + LayerLength);
}

void Doruz_program::SetLayerA(const std::string& block) {
  if (block.size() != LayerLength || !isComplete()) return;
  // The block must be 200 bytes long, but only its first 117 are copied, so the category, steps
  // and name here stay as they were.
  for (size_t i = 0; i < LayerSoundBytes; ++i) (*data_)[i] = static_cast<uint8_t>(block[i]);
}

bool Doruz_program::OK() {
  // A record without a block gets an empty one, so it then reports false and Data() stops
  // returning nullptr.
  if (!data_) data_ = Bytes{};
  return data_->size() == ProgramDataSize;
}

// A copy of the block, or an empty one when there is none.
Bytes Doruz_program::GetData() const { return data_ ? *data_ : Bytes{}; }

void Doruz_program::INITIALIZE() {
  const int model = ModuleNew::DORUZ_MODEL;
  // Any other model leaves the record's data unchanged.
  if (model != ModuleNew::DesktopModel && model != ModuleNew::KeyboardModel) return;
  // An unusable resource unpacks to an empty block, which isComplete then rejects.
  data_ = InitialProgram::unpacked(model);
}

// The block is copied, so later edits to either record do not reach the other.
void Doruz_program::CopyFrom(const Doruz_program& other) { data_ = other.GetData(); }

void Doruz_program::Display(bool) const {
  // The flag is ignored; nothing happens until the editor installs a handler.
  if (displayHandler()) displayHandler()(*this);
}

void Doruz_program::SetData(const Bytes& block) { data_ = block; }

void Doruz_program::SetData(Bytes&& block) { data_ = std::move(block); }

void Doruz_program::SetData(const std::string& block) { data_ = Bytes(block.begin(), block.end()); }

std::function<void(const Doruz_program&)>& Doruz_program::displayHandler() {
  // One function-local handler shared by every record.
  static std::function<void(const Doruz_program&)> handler;
  return handler;
}
