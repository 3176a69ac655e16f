#pragma once

#include <memory>

// How start-up and shut-down reach the MIDI layer: prepare its state before
// the settings are read, open the ports last at start-up; at shut-down keep
// the MIDI settings with the other files first, and close the ports last,
// so that nothing a port's close may meet can lose what the session
// changed. The default drives the port layer chosen by Declarations::MACX;
// tests install their own.
class MidiLifecycle {
 public:
  virtual ~MidiLifecycle() = default;
  virtual void prepare();  // the empty received-parameter queue, no bank transfer running
  virtual void open();
  virtual void keepSettings();  // writes the MIDI settings file
  virtual void close();

  static MidiLifecycle& current();
  static void install(std::unique_ptr<MidiLifecycle> lifecycle);
};
