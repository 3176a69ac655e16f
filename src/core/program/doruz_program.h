#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// One program (one sound) of the instrument as its unpacked 256-byte data:
// 0..110 sound parameters (model order), 117 category, 120..183 the 64
// sequencer steps, 184..199 the name. Records are shared by reference
// (ProgramRef); an independent copy is always made explicitly.
//
// Every accessor is bounds-checked: a record without a full 256-byte block
// reads as name "" and category 0 and refuses writes, so nothing ever reads or
// writes past its data.
class Doruz_program {
 public:
  static constexpr size_t ProgramDataSize = 256;
  static constexpr size_t CategoryPos = 117;
  static constexpr size_t StepsPos = 120;
  static constexpr size_t StepCount = 64;
  static constexpr size_t NamePos = 184;
  static constexpr size_t NameLength = 16;
  static constexpr size_t LayerLength = 200;
  static constexpr size_t LayerSoundBytes = 117;  // 0..116 travel with a layer

  // The whole block, or nullptr when the record has none yet.
  const Bytes* Data() const { return data_ ? &*data_ : nullptr; }
  // Byte access by position for the engine, the display and the file formats.
  // byte() reads 0 outside the block; setByte() refuses a write outside it.
  uint8_t byte(size_t pos) const;
  bool setByte(size_t pos, uint8_t value);

  std::string Name() const;
  void SetName(const std::string& text);
  int Cat() const;
  void SetCat(int category);
  std::string Category() const;
  std::string Sequence1() const;
  std::string Sequence2() const;
  int BPM1() const;
  int BPM2() const;
  int ClockDiv1() const;
  int ClockDiv2() const;
  std::string GetLayerA() const;
  void SetLayerA(const std::string& block);
  bool OK();
  Bytes GetData() const;
  void INITIALIZE();
  void CopyFrom(const Doruz_program& other);
  void Display(bool flag) const;
  void SetData(const Bytes& block);
  void SetData(Bytes&& block);
  void SetData(const std::string& block);

  bool isComplete() const { return data_ && data_->size() == ProgramDataSize; }

  // How a record is shown on the editor; the editor installs it. Showing a
  // record never sends MIDI.
  static std::function<void(const Doruz_program&)>& displayHandler();

 private:
  std::optional<Bytes> data_;
};

using ProgramRef = std::shared_ptr<Doruz_program>;

inline ProgramRef newProgram() { return std::make_shared<Doruz_program>(); }
