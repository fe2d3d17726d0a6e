// `acct new` and `acct demo` as a user or a script runs them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "setup/demo_folder.h"
#include "tests/setup/setup_fixture.h"

namespace books::testing {
namespace {

// Runs the `acct` program through a shell and checks its exit status, its output and what it
// leaves on disk. Acct sends the child's two output streams to files in the fixture's temporary
// folder and reads them back into an Outcome. GoogleTest builds a new fixture for each test, so
// tests share no files, but the runs inside one test do, and later steps rely on what earlier runs
// made. The expected demo folder comes from calling DemoFolder directly with the HOME that the
// child is given.
struct Outcome {
  int status = -1;
  std::string out;
  std::string error;
};

class SetupCommandTest : public ::testing::Test {
 protected:
  // `environment` goes in front of the command, e.g. "HOME=/x".
  Outcome Acct(const std::string& arguments,
               const std::string& environment = "") {
    // ADD_FAILURE marks the test as failed but does not return, so without ACCT_BINARY the command
    // still runs with whatever `acct` the PATH offers, and the test fails in any case.
    const char* binary = std::getenv("ACCT_BINARY");
    if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
    // XDG_DATA_HOME is removed so that the setting of whoever runs the tests cannot move the demo
    // folder; `env` then applies `environment` before it starts the program. The shell splits this
    // text, which lets a test write quotes in `arguments`, but a temporary path must hold no
    // spaces. With input from /dev/null the program cannot wait for a terminal.
    const std::string command = "env -u XDG_DATA_HOME " + environment + " " +
                                std::string(binary ? binary : "acct") + " " +
                                arguments + " >" + dir.File("stdout") + " 2>" +
                                dir.File("stderr") + " </dev/null";
    // The result is a wait status, not the exit code: WEXITSTATUS means something only when
    // WIFEXITED holds, and -1 stands for every other ending. The next call overwrites both output
    // files, so their text is copied into the Outcome here.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
            ReadBytes(dir.File("stdout")), ReadBytes(dir.File("stderr"))};
  }
  TempDir dir;
};

TEST_F(SetupCommandTest, NewCreatesACompanyThatStarts) {
  const std::string folder = dir.File("acme-trading");
  Outcome made = Acct("new " + folder);
  ASSERT_EQ(made.status, 0) << made.error;
  EXPECT_NE(made.out.find("acct start " + folder + "/company.session"),
            std::string::npos)
      << made.out;
  // The name is derived from the last part of the path: the hyphen becomes a space and the letters
  // become capitals, so acme-trading gives ACME TRADING.
  EXPECT_NE(ReadBytes(folder + "/company.session")
                .find("company_name = \"ACME TRADING\""),
            std::string::npos);
  // The keys file plays the user: E and Enter at the top menu end the run, so the log holds one
  // transfer and then the end.
  std::ofstream(dir.File("keys")) << "E\r";
  Outcome started = Acct("start " + folder + "/company.session --keys " +
                         dir.File("keys") + " --log " + dir.File("log"));
  EXPECT_EQ(started.status, 0) << started.error;
  EXPECT_EQ(ReadBytes(dir.File("log")), "transfer TOPMENU\nend\n");

  // A different name does not help: the folder already holds the company made above, so the
  // command is refused with status 2.
  Outcome again = Acct("new " + folder + " --name \"OTHER LTD\"");
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.error.find("already holds a company"), std::string::npos)
      << again.error;
}

// The company name comes from the folder DIR names, also when DIR ends in
// "." or "..".
TEST_F(SetupCommandTest, TheCompanyIsNamedAfterItsFolder) {
  const struct {
    std::string folder;  // below the test folder
    std::string made;    // the folder the company is made in
    std::string name;
  } cases[] = {
      {"corner_shop/", "corner_shop", "CORNER SHOP"},
      {"hardware/.", "hardware", "HARDWARE"},
      {"garden-centre/sub/..", "garden-centre", "GARDEN CENTRE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string made = dir.File(c.made);
    // The folder has to exist beforehand because a path such as garden-centre/sub/.. resolves only
    // through real folders. `sub` is made in every case, so this also shows that a folder holding
    // just a subfolder is accepted.
    ASSERT_EQ(::mkdir(made.c_str(), 0755), 0);
    ::mkdir((made + "/sub").c_str(), 0755);
    Outcome outcome = Acct("new " + dir.File(c.folder));
    ASSERT_EQ(outcome.status, 0) << outcome.error;
    EXPECT_NE(ReadBytes(made + "/company.session")
                  .find("company_name = \"" + c.name + "\""),
              std::string::npos)
        << ReadBytes(made + "/company.session");
  }
}

TEST_F(SetupCommandTest, BadInvocationsAreClearErrors) {
  // An ordinary file standing where the last `new` case wants its folder.
  std::ofstream(dir.File("plain")) << "x";
  struct Case {
    std::string arguments;
    std::string error;
  } cases[] = {
      {"new", "the folder DIR is missing"},
      {"new " + dir.File("a") + " " + dir.File("b"), "too many arguments"},
      {"new " + dir.File("a") + " --colour", "unknown option --colour"},
      {"new " + dir.File("a") + " --name", "--name needs a name"},
      {"new " + dir.File("a") + " --demo --partnership",
       "--demo makes the demonstration company"},
      {"new " + dir.File("missing/a"), "cannot create the folder"},
      {"new " + dir.File("plain"), "exists and is not a folder"},
      {"new " + dir.File("a") + " --name \"\"", "the company name must be"},
      {"demo extra", "demo takes no argument extra"},
      {"demo --keys", "--keys needs a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Outcome outcome = Acct(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
    // Both sides are truth values that must differ: the left is true when no usage line was
    // printed, the right when the expected message is about the call itself. For "too many
    // arguments" the right is true, so a usage line must be there; for "cannot create the folder"
    // it is false, so there must be none.
    EXPECT_NE(outcome.error.find("usage: acct") == std::string::npos,
              c.error.find("cannot") == std::string::npos &&
                  c.error.find("exists") == std::string::npos &&
                  c.error.find("must be") == std::string::npos)
        << "a usage line for usage errors: " << outcome.error;
  }
  // Most cases name folder `a`, and a refused call must not have created it.
  EXPECT_FALSE(std::filesystem::exists(dir.File("a")));
}

TEST_F(SetupCommandTest, HelpHasAUsageLineForEverySubCommand) {
  Outcome outcome = Acct("--help");
  EXPECT_EQ(outcome.status, 0);
  for (const char* usage :
       {"usage: acct start SESSIONFILE", "usage: acct new DIR",
        "usage: acct demo", "usage: acct --help"})
    EXPECT_NE(outcome.out.find(usage), std::string::npos) << usage;
}

TEST_F(SetupCommandTest, DemoIsMadeOnceInTheUsersFolderAndReused) {
  const std::string home = dir.File("home");
  ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
  // A null first argument stands for the unset XDG_DATA_HOME, which matches the environment Acct
  // gives the child.
  const std::string folder = DemoFolder(nullptr, home.c_str());
  EXPECT_EQ(folder, home + "/.local/share/books-demo");
  std::ofstream(dir.File("keys")) << "E\r";
  const std::string run = "demo --keys " + dir.File("keys") + " --log " +
                          dir.File("log") + " --screen " + dir.File("screen");
  Outcome first = Acct(run, "HOME=" + home);
  ASSERT_EQ(first.status, 0) << first.error;
  EXPECT_NE(first.error.find("created the demo company in " + folder),
            std::string::npos)
      << first.error;
  EXPECT_EQ(ReadBytes(dir.File("log")), "transfer TOPMENU\nend\n");
  EXPECT_NE(ReadBytes(dir.File("screen")).find("DEMONSTRATION TRADING LTD"),
            std::string::npos);
  // Taken after the first run, so it includes whatever that run wrote. The keys, log and screen
  // files lie outside this folder and cannot disturb the comparison.
  const auto made = FolderContent(folder);

  Outcome second = Acct(run, "HOME=" + home);
  EXPECT_EQ(second.status, 0) << second.error;
  // The first run reports the creation on the error stream; silence about it here, together with
  // equal bytes below, shows that the existing demo was used again.
  EXPECT_EQ(second.error.find("created"), std::string::npos) << second.error;
  EXPECT_EQ(FolderContent(folder), made);

  // XDG_DATA_HOME wins when it is an absolute path.
  EXPECT_EQ(DemoFolder("/data/share", "/home/u"), "/data/share/books-demo");
  EXPECT_EQ(DemoFolder("relative", "/home/u"),
            "/home/u/.local/share/books-demo");
  // With no home folder to build on, the result is a relative name, which resolves against the
  // current folder.
  EXPECT_EQ(DemoFolder(nullptr, nullptr), "books-demo");
  EXPECT_EQ(DemoFolder("", ""), "books-demo");
}

// --fresh replaces the demo folder, whatever was done in it, with a new
// demo company, and touches nothing beside it.
TEST_F(SetupCommandTest, DemoFreshMakesTheCompanyAnewAndNothingElse) {
  const std::string home = dir.File("home");
  ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
  const std::string folder = DemoFolder(nullptr, home.c_str());
  std::ofstream(dir.File("keys")) << "E\r";
  const std::string keys = " --keys " + dir.File("keys");
  ASSERT_EQ(Acct("demo" + keys, "HOME=" + home).status, 0);
  // The state before any work is done in the demo. Comparing with it later also requires that two
  // separate creations give identical bytes.
  const auto made = FolderContent(folder);
  // Work done in the demo, and a file of the user's beside its folder.
  std::ofstream(folder + "/NOMACC", std::ios::app) << "changed";
  std::ofstream(folder + "/notes.txt") << "mine";
  const std::string share = home + "/.local/share";
  std::ofstream(share + "/other.txt") << "keep";

  const Outcome fresh = Acct("demo --fresh" + keys, "HOME=" + home);
  ASSERT_EQ(fresh.status, 0) << fresh.error;
  EXPECT_NE(fresh.error.find("made the demo company anew in " + folder),
            std::string::npos)
      << fresh.error;
  EXPECT_EQ(FolderContent(folder), made);
  struct stat info, ordinary;
  // The mode is compared with that of a folder made by plain mkdir, not with a literal 0755,
  // because the umask applies: under 077 both would be 0700.
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  ASSERT_EQ(::stat(home.c_str(), &ordinary), 0);  // made with mode 0755
  EXPECT_EQ(info.st_mode & 0777, ordinary.st_mode & 0777);
  // FolderContent walks the whole tree, so the demo's own entries count again here, plus the entry
  // for books-demo itself and the one for other.txt. A leftover working folder would raise the
  // number.
  EXPECT_EQ(FolderContent(share).size(), made.size() + 2)  // folder, other
      << "something was left beside the demo folder";
  EXPECT_EQ(ReadBytes(share + "/other.txt"), "keep");

  // Without a demo yet, --fresh makes the first one.
  const std::string other_home = dir.File("other-home");
  ASSERT_EQ(::mkdir(other_home.c_str(), 0755), 0);
  const Outcome first = Acct("demo --fresh" + keys, "HOME=" + other_home);
  ASSERT_EQ(first.status, 0) << first.error;
  EXPECT_EQ(FolderContent(DemoFolder(nullptr, other_home.c_str())), made);
}

TEST_F(SetupCommandTest, DemoFreshRefusesAFolderThatIsALink) {
  const std::string home = dir.File("home");
  const std::string share = home + "/.local/share";
  // No demo run has made these parent folders yet, and the link needs them.
  std::filesystem::create_directories(share);
  const std::string elsewhere = dir.File("elsewhere");
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
  std::ofstream(elsewhere + "/precious.txt") << "keep";
  std::filesystem::create_directory_symlink(elsewhere, share + "/books-demo");
  const Outcome refused = Acct("demo --fresh", "HOME=" + home);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.error.find("is not a folder of its own"), std::string::npos)
      << refused.error;
  // Two kinds of damage are ruled out: replacing the link by a real folder, and following it to
  // delete or add files in the folder it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(share + "/books-demo"));
  EXPECT_EQ(FolderContent(elsewhere).size(), 1u);
  EXPECT_EQ(ReadBytes(elsewhere + "/precious.txt"), "keep");
}

}  // namespace
}  // namespace books::testing
