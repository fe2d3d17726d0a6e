#include "startup/all_programs.h"

#include "books/session_recovery.h"
#include "menus/stand_ins.h"
#include "startup/built_programs.h"

namespace books {

void RegisterAllPrograms(ProgramRegistry& registry) {
  registry.SetSessionStart(FinishLeftUpdatesAtStart);
  registry.SetLeftUpdateRecovery(FinishLeftUpdates);
  RegisterBuiltPrograms(registry);
  // Last: a stand-in only takes a name that no built program has.
  RegisterStandIns(registry);
}

}  // namespace books
