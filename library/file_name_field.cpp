/*
 * Checks that a typed name stands for a regular file on the disk, and packs that check into a form
 * field. ExistingFileField only describes the question; the check runs later, when Ask hands it an
 * answer.
 */
#include "library/file_name_field.h"

namespace books {

Outcome<std::string> ExistingFile(Context& context, const std::string& what,
                                  const std::string& answer) {
  if (answer.empty())
    return RefusedWith(what + ": type the file's name, E to go back");
  const FileKind kind = context.platform.disk.Probe(answer).kind;
  if (kind == FileKind::kMissing)
    return RefusedWith(what + ": there is no file " + answer);
  if (kind != FileKind::kRegular)
    return RefusedWith(what + ": " + answer + " is not a file");
  return answer;
}

FormField<std::string> ExistingFileField(Context& context, int row, int column,
                                         int width, const std::string& what,
                                         const std::string& shown) {
  FormField<std::string> field;
  field.row = row;
  field.column = column;
  field.width = width;
  field.name = what;
  field.takes = "a file's name";
  field.own_answers = {"E"};
  // With no file shown, on_enter keeps its default, so an empty answer goes to the check and is
  // refused there.
  if (!shown.empty()) {
    field.on_enter = OnEnter::kKeeps;
    field.help.enter = "as the first key keeps the file shown";
  }
  // `what` is copied into the check, but `context` is held by reference and must outlive the
  // field.
  field.check = [&context, what](const std::string& answer) {
    return ExistingFile(context, what, answer);
  };
  return field;
}

}  // namespace books
