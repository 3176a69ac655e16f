/*
 * Provides one shared set of three QTimers and the tracking of held computer keys. The constructor
 * wires the timers: the parameter timer calls the module function directly, while the note and
 * poll timers run replaceable actions that may be empty. An application-wide event filter feeds
 * key presses and releases to the tracker. A program-state reset clears the keys, stops the timers
 * and empties their actions.
 */
#include "midi/midi_app_timers.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "core/state/program_state.h"

namespace MIDI_Module {
void PArMIDITimer_Action();
}

MidiAppTimers::MidiAppTimers() {
  parameterTimer_.setSingleShot(true);
  parameterTimer_.setInterval(10);
  // The note and poll timers are not single-shot, so they repeat. Their actions are checked
  // because a reset leaves them empty.
  QObject::connect(&parameterTimer_, &QTimer::timeout, [] { MIDI_Module::PArMIDITimer_Action(); });
  noteTimer_.setInterval(10);
  QObject::connect(&noteTimer_, &QTimer::timeout, [this] {
    if (noteAction_) noteAction_();
  });
  pollTimer_.setInterval(100);
  QObject::connect(&pollTimer_, &QTimer::timeout, [this] {
    if (pollAction_) pollAction_();
  });
}

MidiAppTimers& MidiAppTimers::instance() {
  // The timers are never deleted, so their QTimers are not destroyed during static teardown.
  static MidiAppTimers* timers = new MidiAppTimers;  // lives as long as the event loop
  return *timers;
}

void MidiAppTimers::armParameterTimer() {
  if (!parameterTimer_.isActive()) parameterTimer_.start();
}

void MidiAppTimers::stopAll() {
  parameterTimer_.stop();
  noteTimer_.stop();
  pollTimer_.stop();
}

KeyStateTracker& KeyStateTracker::instance() {
  static KeyStateTracker tracker;
  return tracker;
}

void KeyStateTracker::keyPressed(int key, bool autoRepeat) {
  if (!autoRepeat) down_.insert(key);
}

void KeyStateTracker::keyReleased(int key, bool autoRepeat) {
  if (!autoRepeat) down_.erase(key);
}

namespace {

class KeyWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    KeyStateTracker& keys = KeyStateTracker::instance();
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
      const auto* k = static_cast<QKeyEvent*>(e);
      // A press with Shift and a release without it map to the same code; for example, `Qt::Key_A`
      // becomes 'a' either way.
      const int code = KeyStateTracker::codeOfKey(k->key());
      if (e->type() == QEvent::KeyPress)
        keys.keyPressed(code, k->isAutoRepeat());
      else
        keys.keyReleased(code, k->isAutoRepeat());
    } else if (e->type() == QEvent::ApplicationDeactivate ||
               (e->type() == QEvent::ApplicationStateChange &&
                static_cast<QApplicationStateChangeEvent*>(e)->applicationState() != Qt::ApplicationActive)) {
      // the releases will go to another program: the held notes must end
      keys.clear();
    }
    // The filter lets every event through, so the windows still receive their keys.
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

void KeyStateTracker::watchApplication() {
  static KeyWatcher* watcher = nullptr;
  // The static pointer allows only one install. Without an application nothing is installed, and a
  // later call can try again.
  if (watcher || !QCoreApplication::instance()) return;
  watcher = new KeyWatcher(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(watcher);
}

int KeyStateTracker::codeOfKey(int qtKey) {
  // For example, `Qt::Key_C` is two past `Qt::Key_A`, giving 'a' + 2 = 'c'.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'a' + (qtKey - Qt::Key_A);
  return qtKey;
}

namespace {
// Clearing the keys and the actions on reset keeps a stale action from running against the new
// state.
ProgramState::Registration timersReset{[] {
  KeyStateTracker::instance().clear();
  if (QCoreApplication::instance()) {  // timers need the application's event loop
    MidiAppTimers& timers = MidiAppTimers::instance();
    timers.stopAll();
    timers.setNoteAction({});
    timers.setPollAction({});
  }
}};
}  // namespace
