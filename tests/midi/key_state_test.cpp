#include <gtest/gtest.h>

#include "midi/midi_app_timers.h"

namespace {

TEST(KeyStateTracker, AutoRepeatNeitherPressesNorReleases) {
  struct Event {
    bool press;
    bool autoRepeat;
    bool downAfter;
  };
  // Holding a key: press, then the repeats the system sends (release and
  // press pairs marked as auto-repeat), then the real release.
  const std::vector<Event> events = {
      {true, false, true}, {false, true, true}, {true, true, true}, {false, true, true}, {false, false, false},
      {true, true, false},  // a stray repeat after the release does not press it again
  };
  KeyStateTracker& keys = KeyStateTracker::instance();
  const int key = 'z';
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    if (events[i].press)
      keys.keyPressed(key, events[i].autoRepeat);
    else
      keys.keyReleased(key, events[i].autoRepeat);
    EXPECT_EQ(keys.isDown(key), events[i].downAfter);
    EXPECT_FALSE(keys.isDown('x'));
  }
  keys.keyPressed('s', false);
  keys.clear();
  EXPECT_FALSE(keys.isDown('s'));
}

}  // namespace
