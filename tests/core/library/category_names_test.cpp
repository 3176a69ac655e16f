#include "core/library/category_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/prog_lib_module.h"

namespace {

namespace L = PROG_Lib_Module;

// A rename writes the one name table and then tells every view still
// listening which category changed; a view may end another view (or itself)
// while it is told, and the ended one is told nothing more.
TEST(CategoryNames, ARenameWritesTheTableAndTellsTheViewsStillListening) {
  std::vector<std::string> told;
  int second = 0;
  const int first = CategoryNames::listen([&](int c) {
    told.push_back("first " + std::to_string(c) + " " + L::CatLabel[static_cast<size_t>(c)]);
    CategoryNames::stopListening(second);  // the second view closes as the first is told
  });
  second = CategoryNames::listen([&](int c) { told.push_back("second " + std::to_string(c)); });
  const int third = CategoryNames::listen([&](int c) { told.push_back("third " + std::to_string(c)); });
  EXPECT_EQ(CategoryNames::listen(nullptr), 0);

  CategoryNames::rename(1, "Keys\nTwo");
  EXPECT_EQ(L::CatLabel[1], "Keys Two") << "a name is one line of the settings file";
  EXPECT_EQ(told, (std::vector<std::string>{"first 1 Keys Two", "third 1"}));

  told.clear();
  CategoryNames::stopListening(first);
  for (int outside : {-1, 256}) CategoryNames::rename(outside, "Nothing");
  CategoryNames::rename(5, "Pads");
  EXPECT_EQ(told, (std::vector<std::string>{"third 5"}));
  EXPECT_EQ(L::CatLabel[5], "Pads");
  CategoryNames::stopListening(third);
}

}  // namespace
