/*
 * Checks EnvClass, the envelope graph whose four stages use data indices 28 to 31 and NRPN numbers
 * 20 to 23. Graph installs an EngineLoop as the ParamChangeSink: it records each SendParamChange
 * and, like the engine, sends data indices 28 to 31 back to the graph through SetValue. The tests
 * check that incoming values send nothing, that handles can be grabbed at each scale, what a drag
 * reports, how the decay and sustain levels interact, the value text shown while a point is held,
 * and that a graph without parameters never calls the sink.
 */
#include <gtest/gtest.h>

#include "controls/env_class.h"
#include "fakes.h"

namespace {

// Stands in for the engine: records each change and, as the engine does,
// shows it on the graph through SetValue.
struct EngineLoop : ParamChangeSink {
  EnvClass* graph = nullptr;
  std::vector<ParamCall> calls;
  void SendParamChange(int source, int dataIndex, int Param, int nrpn, int value, bool flag) override {
    calls.push_back({source, dataIndex, Param, nrpn, value, flag});
    // dataIndex - 28 turns data indices 28 to 31 into stages 0 to 3.
    if (graph && dataIndex >= 28 && dataIndex <= 31) graph->SetValue(dataIndex - 28, value);
  }
};

struct Graph {
  EngineLoop engine;
  EnvClass env;
  // The control is 218x80 at scale 1, multiplied by the scale, and the ADSR values default to 64.
  explicit Graph(float scale, int a = 64, int d = 64, int s = 64, int r = 64) {
    ControlLinks::setParamChangeSink(&engine);
    engine.graph = &env;
    env.InitializePar(28, 29, 30, 31);
    env.InitializeNR(20, 21, 22, 23);
    env.ScaleMe(scale);
    env.setBounds(0, 0, static_cast<int>(218 * scale), static_cast<int>(80 * scale));
    env.SetValueS(a, d, s, r);
  }
  // Removing the sink stops later tests from calling into a destroyed EngineLoop.
  ~Graph() { ControlLinks::setParamChangeSink(nullptr); }
  // where point i is drawn on the control
  QPoint drawn(int i) const {
    // A point is drawn at (XX + Eleft, YY + ETop) times ScaleWN, truncated to whole pixels.
    const float s = env.ScaleWN;
    return QPoint(static_cast<int>((env.XX[i] + env.Eleft) * s), static_cast<int>((env.YY[i] + env.ETop) * s));
  }
};

TEST(EnvelopeGraph, ValuesComeInWithoutSending) {
  Graph g(1.0f, 127, 127, 127, 127);
  // With every stage at 127, the last point sits at x 188.
  EXPECT_EQ(g.env.XX[4], 188);
  g.env.SetValueY(2, 128);
  // 128 is out of range, so the level stays 127.
  EXPECT_EQ(g.env.ValueY[2], 127) << "a level out of range is ignored";
  g.env.SetValueX(0, 50);
  // Point 1 stays at x 52, which shows that SetValueX(0, ...) moves nothing.
  EXPECT_EQ(g.env.XX[1], 52) << "point 0 takes no value";
  RecordingCanvas rec;
  g.env.recorder = &rec;
  // Stage 7 does not exist, but the call must still redraw the polygon and copy the image, without
  // sending anything to the engine.
  g.env.SetValue(7, 3);
  EXPECT_FALSE(rec.ofKind(DrawCall::Polygon).empty()) << "an unknown stage still redraws";
  EXPECT_FALSE(rec.ofKind(DrawCall::Image).empty()) << "and copies the graph to the control";
  EXPECT_TRUE(g.engine.calls.empty());
}

TEST(EnvelopeGraph, HandlesAreGrabbedWhereTheyAreDrawnAtEveryScale) {
  struct Case { float scale; int dx; bool taken; };
  // A handle can be grabbed 5 pixels from its drawn point at scale 1 but not 6. At scale 2 the
  // limits are 10 and 12, and at scale 0.5 they are 2 and 3.
  const Case cases[] = {
      {1.0f, 5, true}, {1.0f, 6, false}, {1.0f, -5, true}, {1.0f, -6, false},
      {2.0f, 10, true}, {2.0f, 12, false}, {0.5f, 2, true}, {0.5f, 3, false},
  };
  for (const auto& k : cases) {
    Graph g(k.scale);
    const QPoint p = g.drawn(2);
    EXPECT_EQ(g.env.Event_MouseDown(p.x() + k.dx, p.y()), k.taken) << "scale " << k.scale << " dx " << k.dx;
    if (k.taken) {
      EXPECT_EQ(g.env.DownIndex, 2);
    }
  }
}

TEST(EnvelopeGraph, DraggingAHandleReportsItsStage) {
  struct Case { float scale; int point, dx, dy; std::vector<ParamCall> sent; };
  // Each call holds the source 1, the data index, -1, the NRPN, the value and true. For example,
  // dragging attack 10 pixels right gives 64 + 10 = 74, and dragging the decay point 20 pixels up
  // gives the sustain level 84. At scale 2, 20 pixels count as 10 units, and a drag of 200 stops
  // at 127. No movement sends nothing.
  const Case cases[] = {
      {1.0f, 1, 10, -10, {{1, 28, -1, 20, 74, true}}},  // attack: right raises, up is ignored
      {1.0f, 2, 0, -20, {{1, 30, -1, 22, 84, true}}},   // decay point up: the sustain level
      {1.0f, 2, -4, 0, {{1, 29, -1, 21, 60, true}}},
      {1.0f, 4, 7, 30, {{1, 31, -1, 23, 71, true}}},
      {2.0f, 1, 20, 0, {{1, 28, -1, 20, 74, true}}},    // pointer pixels count at the panel's scale
      {2.0f, 2, 0, -40, {{1, 30, -1, 22, 84, true}}},
      {1.0f, 1, 200, 0, {{1, 28, -1, 20, 127, true}}},
      {1.0f, 2, 0, 0, {}},
  };
  for (const auto& k : cases) {
    Graph g(k.scale);
    const QPoint p = g.drawn(k.point);
    ASSERT_TRUE(g.env.Event_MouseDown(p.x(), p.y()));
    // the first event of a drag ends at an unchanged time value; the
    // second, with x unchanged, moves the level
    g.env.Event_MouseDrag(p.x() + k.dx, p.y() + k.dy);
    // The same position is sent twice because the first drag event only ends at the time value, as
    // the comment above says.
    g.env.Event_MouseDrag(p.x() + k.dx, p.y() + k.dy);
    g.env.Event_MouseUp(p.x() + k.dx, p.y() + k.dy);
    EXPECT_EQ(g.engine.calls, k.sent) << "point " << k.point << " at " << k.scale;
  }
}

TEST(EnvelopeGraph, SustainWaitsWhileTheDecayIsPinnedAtItsEnd) {
  // Decay starts at 127, the end of its range.
  Graph g(1.0f, 64, 127, 64, 64);
  const QPoint p = g.drawn(2);
  g.env.Event_MouseDown(p.x(), p.y());
  g.env.Event_MouseDrag(p.x() + 5, p.y() - 5);   // decay stays 127: the event ends there
  g.env.Event_MouseDrag(p.x() + 9, p.y() - 10);  // still 127
  EXPECT_TRUE(g.engine.calls.empty());
  g.env.Event_MouseDrag(p.x() + 9, p.y() - 12);  // x unchanged: the level follows
  // Once x stops changing, the level follows: 64 + 12 = 76.
  EXPECT_EQ(g.engine.calls, (std::vector<ParamCall>{{1, 30, -1, 22, 76, true}}));
}

TEST(EnvelopeGraph, HeldPointShowsItsValuesUntilRelease) {
  Graph g(1.0f);
  RecordingCanvas rec;
  g.env.recorder = &rec;
  const QPoint p = g.drawn(1);
  g.env.Event_MouseDown(p.x(), p.y());
  g.env.Event_MouseDrag(p.x() + 3, p.y());
  auto texts = rec.ofKind(DrawCall::Text);
  ASSERT_FALSE(texts.empty());
  // Point 1 moved 3 right from 64 gives time 67, shown with level 127.
  EXPECT_EQ(texts.back().text, "67 , 127");
  // The text starts 5 pixels right of the point and at y 15, so it stays below the top edge.
  EXPECT_EQ(texts.back().rect.topLeft(), QPoint(g.env.XX[1] + 5, 15)) << "kept below the top edge";
  rec.clear();
  g.env.Event_MouseUp(p.x() + 3, p.y());
  // Releasing the handle removes the text, and the graph is copied to the control again.
  EXPECT_TRUE(rec.ofKind(DrawCall::Text).empty());
  EXPECT_FALSE(rec.ofKind(DrawCall::Image).empty());
}

TEST(EnvelopeGraph, GraphWithoutParametersNeverCallsTheEngine) {
  RecordingParamSink sink;
  ControlLinks::setParamChangeSink(&sink);
  EnvClass env;
  // This graph gets no parameters, scale or bounds. The drag still moves ValueX[1] from 64 to 74,
  // but nothing may be sent.
  env.SetValueS(64, 64, 64, 64);
  const int x = env.XX[1] + env.Eleft, y = env.YY[1] + env.ETop;
  ASSERT_TRUE(env.Event_MouseDown(x, y));
  env.Event_MouseDrag(x + 10, y);
  EXPECT_EQ(env.ValueX[1], 74);
  EXPECT_TRUE(sink.calls.empty());
  ControlLinks::setParamChangeSink(nullptr);
}

}  // namespace
