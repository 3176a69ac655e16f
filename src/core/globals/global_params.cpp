/*
 * Looks up the per-model global rows and the received-NRPN map by index or by number, and turns
 * stored values into a send channel, a shown value, a caption and the messages of a channel
 * change.
 */
#include "core/globals/global_params.h"

#include <algorithm>

#include "core/state/module_new.h"

namespace GlobalParams {

std::span<const GlobalRow> rowsFor(int model) {
  if (model == ModuleNew::DesktopModel) return DesktopGlobals;
  if (model == ModuleNew::KeyboardModel) return KeyboardGlobals;
  return {};
}

const GlobalRow* rowOf(int model, int index) {
  for (const GlobalRow& row : rowsFor(model))
    if (row.index == index) return &row;
  return nullptr;
}

int sendNumberOf(int model, int index) {
  const GlobalRow* row = rowOf(model, index);
  return row ? row->nrpn : NoNrpn;
}

int indexOfReceived(int model, int nrpn) {
  const bool desktop = model == ModuleNew::DesktopModel;
  // Any other model answers NoIndex before the map is read, since each row has a column for only
  // these two models.
  if (!desktop && model != ModuleNew::KeyboardModel) return NoIndex;
  for (const ReceiveRow& row : ReceiveMap)
    if (row.nrpn == nrpn) return desktop ? row.desktopIndex : row.keyboardIndex;
  return NoIndex;
}

int sendChannel(int channelValue) {
  const int value = std::clamp(channelValue, 0, 16);
  // For example, 0 and 1 both send on channel 0, 16 sends on 15, and 20 counts as 16.
  return value == 0 ? 0 : value - 1;
}

int shownValue(const GlobalRow& row, int stored) { return std::clamp(stored, 0, row.max); }

std::string captionOf(const GlobalRow& row, int stored) {
  // With Master Transpose (max 24, offset 12), stored 0 shows "-12", and stored 30 is clamped to
  // 24 and shows "12".
  return std::to_string(shownValue(row, stored) - row.captionOffset);
}

std::vector<ControllerMessage> channelChangeMessages(int oldChannel, int newValue) {
  const int value = std::clamp(newValue, 0, 16);
  const auto data = static_cast<uint8_t>(value);
  const auto statusOf = [](int channel) { return static_cast<uint8_t>(0xB0 + std::clamp(channel, 0, 15)); };
  const uint8_t old = statusOf(oldChannel);
  constexpr int number = 386;  // MIDI Channel
  // The NRPN is selected as 99 = 386 / 128 = 3 and 98 = 386 % 128 = 2, then set through data entry
  // with 6 = 0 and 38 = the new value.
  std::vector<ControllerMessage> out{
      {old, 99, number / 128}, {old, 98, number % 128}, {old, 6, 0}, {old, 38, data}};
  // Whatever channel the instrument listened on, one of these pairs reaches it.
  const auto pairOn = [&](int channel) {
    out.push_back({statusOf(channel), 6, 0});
    out.push_back({statusOf(channel), 38, data});
  };
  // For a new value of 5, the first loop covers channels 0..5 and the second 5..15, so channel 5
  // gets the pair twice; for 16 the first loop covers 0..15 and the second adds nothing.
  for (int c = 0; c <= std::min(value, 15); ++c) pairOn(c);
  for (int c = value; c <= 15; ++c) pairOn(c);
  return out;
}

}  // namespace GlobalParams
