/*
 * Checks the modal question box MesQ, which QuestionBox::MOKBox and MqBOX open and which stores
 * its answer in Declaration_Module::OKSelect. Because the box runs its own modal loop, whileAsked
 * queues timer callbacks that act on MesQ::current() once that loop is running: they click
 * buttons, press keys or close the box. The tests check that the answer is the button's index
 * (Cancel 0, OK 1, NO 2), the button order and default button, Return and Escape handling, that
 * closing the box answers 0, that each question gets a new box, and that the layout grows to fit
 * long text.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "base/mesq.h"
#include "core/state/declaration_module.h"

namespace {

// Runs `answer` on the open box once the modal loop is running; a box still
// open after a while is answered with Cancel so a broken test cannot hang.
void whileAsked(std::function<void(MesQ&)> answer) {
  // A zero delay runs the callback on the first pass of the event loop, which is already inside
  // the box's modal loop.
  QTimer::singleShot(0, [answer] {
    ASSERT_NE(MesQ::current(), nullptr);
    answer(*MesQ::current());
  });
  // A fallback five seconds later answers Cancel, so a box the test failed to close still returns.
  QTimer::singleShot(5000, [] {
    if (MesQ::current()) MesQ::current()->cmdOK_Action(0);
  });
}

TEST(QuestionBox, TheAnswerIsTheButtonsIndexNotItsPlace) {
  struct Case {
    const char* caption;
    int answer;
  };
  const Case cases[] = {{"&Cancel", 0}, {"&OK", 1}, {"&NO", 2}};
  for (const auto& c : cases) {
    // Starting from -1 means a case where the click never reaches the box fails instead of passing
    // on an answer left over from an earlier case.
    Declaration_Module::OKSelect = -1;
    whileAsked([&](MesQ& box) {
      for (auto* button : box.findChildren<QPushButton*>())
        if (button->text() == c.caption) button->click();
    });
    QuestionBox::MOKBox("Save changes?");
    EXPECT_EQ(Declaration_Module::OKSelect, c.answer) << c.caption;
    // The box must be gone by the time MOKBox returns.
    EXPECT_EQ(MesQ::current(), nullptr);
  }
}

TEST(QuestionBox, ButtonsReadCancelNoOkFromLeftToRight) {
  whileAsked([](MesQ& box) {
    // Index 0 sits leftmost, then index 2, then index 1, so the row reads Cancel, No, OK.
    EXPECT_LT(box.cmdOK[0]->x(), box.cmdOK[2]->x());
    EXPECT_LT(box.cmdOK[2]->x(), box.cmdOK[1]->x());
    EXPECT_TRUE(box.cmdOK[1]->isDefault());
    box.cmdOK_Action(0);
  });
  QuestionBox::MqBOX("?");
}

TEST(QuestionBox, ReturnAnswersOkAndEscapeLeavesTheQuestionOpen) {
  whileAsked([](MesQ& box) {
    // Escape must leave the box open. Return then triggers the default button, which is OK, so the
    // answer is 1.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    QTest::keyClick(&box, Qt::Key_Return);
  });
  QuestionBox::MOKBox("Write program?");
  EXPECT_EQ(Declaration_Module::OKSelect, 1);
}

TEST(QuestionBox, ABoxClosedWithoutAButtonAnswersCancelNotTheLastAnswer) {
  Declaration_Module::OKSelect = 1;  // the answer to an earlier question
  whileAsked([](MesQ& box) { box.close(); });
  QuestionBox::MOKBox("Request again?");
  EXPECT_EQ(Declaration_Module::OKSelect, 0);
}

TEST(QuestionBox, EachQuestionGetsAFreshBoxWithOnlyItsOwnText) {
  QString shown[2];
  for (int i = 0; i < 2; ++i) {
    whileAsked([&shown, i](MesQ& box) {
      shown[i] = box.Label->text();
      box.cmdOK_Action(2);
    });
    QuestionBox::MOKBox(i == 0 ? "First question" : "Second");
  }
  EXPECT_EQ(shown[0], "First question");
  EXPECT_EQ(shown[1], "Second");
}

TEST(QuestionBox, TheBoxGrowsToHoldItsWholeQuestionAndKeepsItsDesignSizeAsTheLeast) {
  struct Case {
    const char* text;
    bool designSize;
  };
  const Case cases[] = {
      {"Write/Replace Programs: \n01 to 03\n in the Bank?", false},
      {"Write/Replace Program: \nA010\n in the Bank?", false},
      {"Load the library file\n/home/musician/Doruz/Library/Factory-Sounds-2026.lib\nand replace the library?", false},
      {"Would you like to save changes to the library?", true},
      {"?", true},
  };
  for (const Case& c : cases) {
    whileAsked([&c](MesQ& box) {
      const QLabel& label = *box.Label;
      // need is the rectangle Qt needs to word-wrap the text, centred, within the label's current
      // width. The label must be at least that wide and that tall.
      const QRect need = QFontMetrics(label.font())
                             .boundingRect(QRect(0, 0, label.width(), 0), Qt::AlignCenter | Qt::TextWordWrap, c.text);
      EXPECT_GE(label.width(), need.width()) << c.text;
      EXPECT_GE(label.height(), need.height()) << c.text;
      EXPECT_TRUE(box.rect().contains(label.geometry())) << c.text;
      for (const QPushButton* button : box.cmdOK) {
        EXPECT_TRUE(box.rect().contains(button->geometry())) << c.text;
        EXPECT_GT(button->y(), label.geometry().bottom()) << c.text;
      }
      // Short text keeps the design layout: a 327x88 box, the label at (7,5) sized 316x48, and the
      // first button at (43,59) sized 75x20.
      if (c.designSize) {
        EXPECT_EQ(box.size(), QSize(327, 88)) << c.text;
        EXPECT_EQ(label.geometry(), QRect(7, 5, 316, 48)) << c.text;
        EXPECT_EQ(box.cmdOK[0]->geometry(), QRect(43, 59, 75, 20)) << c.text;
      } else {
        EXPECT_GE(box.width(), 327) << c.text;
        EXPECT_GT(box.height(), 88) << c.text;
      }
      box.cmdOK_Action(0);
    });
    QuestionBox::MOKBox(c.text);
  }
}

}  // namespace
