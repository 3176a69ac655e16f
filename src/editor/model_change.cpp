#include "editor/model_change.h"

#include "base/problem_report.h"
#include "core/files/settings_file.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "editor/edit_x.h"

namespace ModuleNew {

void ChangeModel(int model) {
  if (model != DesktopModel && model != KeyboardModel) return;
  // The file gets the new model; the program in memory stays built for the
  // old one until it ends, so nothing received meanwhile meets a panel, a map
  // and a header of different models.
  const int running = DORUZ_MODEL;
  DORUZ_MODEL = model;
  const FileWriteResult saved = SettingsFile::ReadWriteIni("W");
  DORUZ_MODEL = running;
  if (!saved) {
    ProblemReport::show("The model could not be changed, because the settings could not be saved. " + saved.message +
                        " Corvanta goes on with the model it has.");
    return;
  }
  if (auto& inform = EditX::hooks().inform) inform(QStringLiteral("Please restart the Corvanta."));
  // Shut-down writes the settings file again: it must write the new model.
  DORUZ_MODEL = model;
  Declarations::QHEAD = {0xF0, 0x01, static_cast<uint8_t>(model)};
  if (auto& quit = EditX::hooks().quit) quit();
}

}  // namespace ModuleNew
