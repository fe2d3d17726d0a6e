// No output of a session or an export is ever written over a file of the
// company: the log, the screen dump, the printer file and an export named
// as one of its data files, journals, work file, lock notes, temporaries
// or its session file (by its own name, by another name for the same
// folder, or through a link) are refused before anything is written, with
// the file named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "setup/company_layout.h"
#include "setup/new_company.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

constexpr CalendarDate kDay{2025, 6, 15};

// Every name in the folder and what is there: a file's bytes, a link's
// target.
std::map<std::string, std::string> FolderImage(const std::string& folder) {
  std::map<std::string, std::string> image;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    if (entry.is_symlink())
      image[path] = "link:" + std::filesystem::read_symlink(path).string();
    else if (entry.is_regular_file())
      image[path] = "file:" + ReadBytes(path);
    else
      image[path] = "other";
  }
  return image;
}

// The names whose content differs between two images, for a short message.
std::string Changed(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
  std::string changed;
  for (const auto& [name, content] : after) {
    const auto was = before.find(name);
    if (was == before.end() || was->second != content) changed += name + " ";
  }
  for (const auto& [name, content] : before)
    if (after.count(name) == 0) changed += name + " (gone) ";
  return changed;
}

struct OwnedName {
  std::string output;  // as given, relative to the test's folder
  std::string owned;   // the company's file the refusal names, in co/
};

// Each kind of name the company owns, whether the file is there or not.
const OwnedName kOwnedNames[] = {
    {"co/NOMACC", "NOMACC"},
    {"co/NOMPOST", "NOMPOST"},
    {"co/NOMCAT", "NOMCAT"},
    {"co/STOCK", "STOCK"},
    {"co/UNITS", "UNITS"},
    {"co/SUPPNA", "SUPPNA"},
    {"co/PTRAN", "PTRAN"},
    {"co/company.session", "company.session"},
    // Journals and the work file, made only while an update is under way,
    // and the record of final closes, made by the first.
    {"co/NOMACC.JNL", "NOMACC.JNL"},
    {"co/STOCK.JNL", "STOCK.JNL"},
    {"co/FYETRANS", "FYETRANS"},
    {"co/FYECLOSE", "FYECLOSE"},
    // Lock notes, with their temporaries, and a save's temporary.
    {"co/NOMACC.LCK", "NOMACC.LCK"},
    {"co/NOMACC.LCK.4242", "NOMACC.LCK.4242"},
    {"co/STOCK.5.LCK", "STOCK.5.LCK"},
    {"co/UNITS.new", "UNITS.new"},
    {"co/NOMACC.JNL.new", "NOMACC.JNL.new"},
    // The report of a posting run until it has printed.
    {"co/NOMACC.UNPRINTED.4242", "NOMACC.UNPRINTED.4242"},
    // Other names for the same files.
    {"co/../co/NOMPOST", "NOMPOST"},
    {"linked-co/NOMACC.JNL", "NOMACC.JNL"},
    {"to-nompost", "NOMPOST"},
};

// How each output is given: the command for `output`.
struct Output {
  std::string name;
  std::string what;  // as the refusal says it
  std::function<std::string(const std::string& output)> command;
};

class OwnedOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CompanyOptions options;
    options.company_name = "DEMO LTD";
    options.demo = true;
    ASSERT_EQ(CreateCompany(dir.File("co"), options, kDay).status, 0);
    ASSERT_EQ(::symlink("co", dir.File("linked-co").c_str()), 0);
    ASSERT_EQ(::symlink("co/NOMPOST", dir.File("to-nompost").c_str()), 0);
    WriteBytes(dir.File("keys"), "E\r");
  }
  std::string Acct(const std::string& arguments) const {
    const char* binary = std::getenv("ACCT_BINARY");
    EXPECT_NE(binary, nullptr) << "ACCT_BINARY is not set";
    return "cd " + ShellQuoted(dir.Path()) + " && " +
           std::string(binary ? binary : "acct") + " " + arguments;
  }
  // A session file beside the company's whose printer is `printer`.
  void PrinterSession(const std::string& printer) const {
    std::string text = ReadBytes(dir.File("co/company.session"));
    const std::size_t at = text.find("printer = printer.txt\n");
    text.replace(at, 22, "printer = " + printer + "\n");
    WriteBytes(dir.File("co/printing.session"), text);
  }
  TempDir dir;
};

TEST_F(OwnedOutputsTest, EveryOutputOverEveryOwnedNameIsRefused) {
  const Output outputs[] = {
      {"log", "the log",
       [&](const std::string& out) {
         return Acct("start co/company.session --keys keys --log " + out);
       }},
      {"screen", "the screen file",
       [&](const std::string& out) {
         return Acct("start co/company.session --keys keys --screen " + out);
       }},
      {"printer", "the printer output",
       [&](const std::string& out) {
         // The printer is named from the session file's folder.
         PrinterSession(out.rfind("co/", 0) == 0 ? out.substr(3) : "../" + out);
         return Acct("start co/printing.session --keys keys");
       }},
      {"export", "the export",
       [&](const std::string& out) {
         return Acct("export co/company.session --output " + out);
       }},
  };
  for (const Output& output : outputs) {
    for (OwnedName name : kOwnedNames) {
      // The printer's own session is the session file of its run.
      if (output.name == "printer" && name.owned == "company.session")
        name = {"co/printing.session", "printing.session"};
      SCOPED_TRACE(output.name + " to " + name.output);
      const std::string command = output.command(name.output);
      const auto before = FolderImage(dir.File("co"));
      const ShellOutcome outcome = RunShell(dir, command);
      EXPECT_EQ(outcome.status, 2) << outcome.err;
      const std::string owned =
          std::filesystem::canonical(dir.File("co")).string();
      EXPECT_NE(outcome.err.find("acct: will not write " + output.what +
                                 " over the company's file "),
                std::string::npos)
          << outcome.err;
      EXPECT_NE(outcome.err.find("/" + name.owned + "\n"), std::string::npos)
          << outcome.err;
      EXPECT_EQ(outcome.out, "");
      EXPECT_EQ(Changed(before, FolderImage(dir.File("co"))), "");
    }
  }
}

// Names beside the company's that it does not own are written as asked.
TEST_F(OwnedOutputsTest, OtherNamesBesideTheBooksAreWritten) {
  const ShellOutcome outcome = RunShell(
      dir, Acct("start co/company.session --keys keys --log co/NOMACC.log "
                "--screen co/NOMPOST.screen"));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(ReadBytes(dir.File("co/NOMACC.log")).find("end\n"),
            std::string::npos);
  EXPECT_FALSE(ReadBytes(dir.File("co/NOMPOST.screen")).empty());
  const ShellOutcome exported = RunShell(
      dir, Acct("export co/company.session --output co/NOMACC.LCK.journal"));
  EXPECT_EQ(exported.status, 0) << exported.err;
}

// A link to nothing might lead to a company's file not yet made (a journal
// of the next update): it is refused, and not made.
TEST_F(OwnedOutputsTest, ALinkToNothingIsRefused) {
  ASSERT_EQ(::symlink("co/NOMACC.JNL", dir.File("dangling").c_str()), 0);
  const ShellOutcome outcome = RunShell(
      dir, Acct("start co/company.session --keys keys --log dangling"));
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err,
            "acct: will not write the log through dangling, a link to a file "
            "that is not there\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("co/NOMACC.JNL")));
}

}  // namespace
}  // namespace books::testing
