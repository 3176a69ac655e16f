#pragma once

#include <functional>
#include <string>

// Tells the user about something that went wrong (a file that could not be
// saved or read). Nothing fails silently: the message goes to the error
// stream always, and into a message box while the program is interactive.
namespace ProblemReport {

void show(const std::string& message);

// Off while the program quits on a signal: nobody is there to click a box.
void setInteractive(bool interactive);

// Replaces the way messages are shown (tests collect them); empty restores it.
std::function<void(const std::string&)>& handler();

}  // namespace ProblemReport
