// acct backup and acct restore end to end on the demonstration company: a
// backup restored is the company byte for byte; a damaged, cut or
// incomplete archive is refused by the check and by the restore with
// nothing written; a company is replaced only on request, only when no
// program uses it, and only after its own files are backed up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "backup/company_backup.h"
#include "storage/file_lock.h"
#include "storage/file_table.h"
#include "tests/backup/backup_fixture.h"
#include "tests/kit/file_bytes.h"

namespace books::testing {
namespace {

// Runs the acct commands on demonstration books that each test makes for itself, and judges them
// by exit status, by part of the message and by the content of the folders. Content is captured
// before the command under test, since the later comparison is what shows that nothing was
// touched. Damaged archives come from a table: a row rewrites a good archive in place, and one
// parameterized test puts it through the check, a restore to a new folder and a replace. The
// expected statuses are 0 for done, 1 for a damaged archive, 2 for a refused request and 6 for a
// company in use.
bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Backup, ADemoBackupRestoredIntoANewFolderIsTheCompanyByteForByte) {
  BackupBooks books;
  const FolderContent original = ContentOf(books.Folder());
  const ShellOutcome backup = books.Backup("demo.tar.gz");
  ASSERT_EQ(backup.status, 0) << backup.err;
  EXPECT_TRUE(Holds(backup.out, "backed up " +
                                    std::to_string(original.size() - 1) +
                                    " files of DEMONSTRATION TRADING LTD"))
      << backup.out;  // every file; the programs folder is no file
  EXPECT_EQ(ContentOf(books.Folder()), original) << "the backup changed it";

  const ShellOutcome verify =
      books.Acct("backup --verify " + ShellQuoted(books.Place("demo.tar.gz")));
  EXPECT_EQ(verify.status, 0) << verify.err;
  EXPECT_TRUE(Holds(verify.out, "is sound")) << verify.out;

  // The parent folder does not exist yet, so the restore has to make both levels. It also gives
  // the work folder check below a parent that should hold one name and nothing else.
  const std::string target = books.Place("restored/company");
  const ShellOutcome restore =
      books.Acct("restore " + ShellQuoted(books.Place("demo.tar.gz")) + " " +
                 ShellQuoted(target));
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_EQ(ContentOf(target), original);
  EXPECT_EQ(NamesIn(books.Place("restored")),
            std::vector<std::string>{"company"})
      << "the restore left its work folder behind";
  // Equal bytes show that the copy is faithful; this shows that the program can also open the copy
  // at its new place.
  const ShellOutcome check =
      books.Acct("check " + ShellQuoted(target + "/company.session"));
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// A name longer than a tar header's 100 bytes, with letters outside ASCII,
// in a folder of its own: restored as it was, and the archive read by GNU
// tar, which names every file and warns of nothing.
TEST(Backup, KeepsLongAndForeignNamesThatAnyTarReads) {
  if (!OnPath("tar")) GTEST_SKIP() << "no tar";
  BackupBooks books;
  // The folder takes 126 bytes and the last part of the name 163, so the path is 290 bytes long.
  // The older split into a prefix of 155 bytes and a name of 100 cannot hold it either, because
  // the last part alone is over 100.
  const std::string folder = "notes-" + std::string(120, 'n');
  const std::string name =
      folder + "/r\xc3\xa9sum\xc3\xa9-" + std::string(150, 'x') + ".txt";
  std::filesystem::create_directory(books.Folder() + "/" + folder);
  WriteBytes(books.Folder() + "/" + name, "kept\n");
  const FolderContent original = ContentOf(books.Folder());
  ASSERT_EQ(books.Backup("long.tar.gz").status, 0);

  const ShellOutcome listed = RunShell(
      books.Scratch(), "tar -tzf " + ShellQuoted(books.Place("long.tar.gz")));
  EXPECT_EQ(listed.status, 0);
  // A tar that meets a header it does not understand can still exit with 0 and complain on stderr,
  // so the silence is checked apart from the status.
  EXPECT_EQ(listed.err, "");
  EXPECT_TRUE(Holds(listed.out, "acct-backup.manifest\n")) << listed.out;
  EXPECT_TRUE(Holds(listed.out, name + "\n")) << listed.out;

  const std::string target = books.Place("restored");
  const ShellOutcome restore =
      books.Acct("restore " + ShellQuoted(books.Place("long.tar.gz")) + " " +
                 ShellQuoted(target));
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_EQ(ContentOf(target), original);
}

// A damage done to an archive, given its bytes and a folder to work in.
struct Damage {
  const char* name;
  // Changes the archive in place under the same path. The books are passed for the rows that
  // unpack and repack, which need a scratch folder.
  std::function<void(BackupBooks&, const std::string& archive)> apply;
  // Looked for in the stderr of both the check and the restore, so the two commands must give the
  // same reason.
  const char* said;  // part of the refusal
};

// The archive unpacked, changed by `change` in the unpacked folder, and
// packed again with `order` (the manifest first unless left out).
void Repack(BackupBooks& books, const std::string& archive,
            const std::string& change, const std::string& order) {
  const std::string unpacked = books.Place("unpacked");
  // The steps are joined by && so that a failure in one of them gives a status other than 0. The
  // shell expands `order` before the packing tar starts, so a listing of the old archive inside it
  // is read before that archive is overwritten. The shell leaves the unpacked folder before
  // removing it. shell-out and shell-err go last, because the calling test lists the scratch
  // folder right after the damage.
  const ShellOutcome done = RunShell(
      books.Scratch(),
      "rm -rf " + ShellQuoted(unpacked) + " && mkdir " + ShellQuoted(unpacked) +
          " && tar -xzf " + ShellQuoted(archive) + " -C " +
          ShellQuoted(unpacked) + " && cd " + ShellQuoted(unpacked) + " && " +
          change + " && tar --format=pax -czf " + ShellQuoted(archive) + " " +
          order + " && cd / && rm -rf " + ShellQuoted(unpacked) + " && rm -f " +
          ShellQuoted(books.Place("shell-out")) + " " +
          ShellQuoted(books.Place("shell-err")));
  // A failed ASSERT returns from this helper and not from the test that called it; the test is
  // marked as failed but runs on.
  ASSERT_EQ(done.status, 0) << done.err;
}

// Shell text, expanded inside the unpacked folder: the manifest first, then the other names in the
// order the archive had them. The relative path works because the archive is named demo.tar.gz and
// lies beside that folder. The names are split at blanks, so a file with a blank in its name would
// not survive this.
const std::string kEveryFile =
    "acct-backup.manifest $(tar -tzf ../demo.tar.gz | grep -v manifest)";

// The first field becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
const Damage kDamages[] = {
    {"AFlippedByte",
     [](BackupBooks&, const std::string& archive) {
       // One bit of the middle byte is turned over: of 1001 bytes, the one at index 500. What
       // breaks first depends on where that byte falls, so the row expects just the start of the
       // refusal.
       std::string bytes = ReadBytes(archive);
       bytes[bytes.size() / 2] ^= 0x20;
       WriteBytes(archive, bytes);
     },
     "is refused: "},
    {"CutShort",
     [](BackupBooks&, const std::string& archive) {
       // Keeps the first two thirds, 2000 bytes of 3000, so the beginning still reads as a good
       // archive and the end is missing.
       std::string bytes = ReadBytes(archive);
       WriteBytes(archive, bytes.substr(0, bytes.size() * 2 / 3));
     },
     "cut short"},
    {"AFileMissing",
     [](BackupBooks& books, const std::string& archive) {
       // The names come from ls and not from the old archive, which still lists NOMPOST and would
       // make tar fail on the missing file.
       Repack(books, archive, "rm NOMPOST",
              "acct-backup.manifest $(ls | grep -v manifest)");
     },
     "NOMPOST is missing from it"},
    {"AFileChanged",
     [](BackupBooks& books, const std::string& archive) {
       // One byte is overwritten at offset 100 with the length kept, so that the content alone can
       // give the file away. Without notrunc, dd would cut the file to 101 bytes and the refusal
       // would be about its size.
       Repack(books, archive,
              "printf X | dd of=NOMACC bs=1 seek=100 "
              "conv=notrunc 2>/dev/null",
              kEveryFile);
     },
     "NOMACC in it differs from its manifest"},
    {"AFileCutShort",
     [](BackupBooks& books, const std::string& archive) {
       // The 31104 in the expected message is the size of STOCK in the demonstration company, so
       // this row must follow if that file grows.
       Repack(books, archive, "truncate -s 100 STOCK", kEveryFile);
     },
     "STOCK is 100 bytes in it, not the 31104 its manifest lists"},
    {"AFileTooMany",
     [](BackupBooks& books, const std::string& archive) {
       // EXTRA has to be added to the order by hand, since the old archive's listing does not know
       // it.
       Repack(books, archive, "echo x > EXTRA", kEveryFile + " EXTRA");
     },
     "it holds EXTRA, which its manifest does not list"},
    {"NoManifest",
     [](BackupBooks& books, const std::string& archive) {
       // The same order as kEveryFile without its first name, which tar could no longer find.
       Repack(books, archive, "rm acct-backup.manifest",
              "$(tar -tzf ../demo.tar.gz | grep -v manifest)");
     },
     "it has no manifest"},
    {"NotAnArchive",
     [](BackupBooks&, const std::string& archive) {
       WriteBytes(archive, "NOMACC 6592\n");
     },
     "it is not a .tar.gz backup"},
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of Damage.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Holds no state of its own; it ties the test below to the rows of the table.
class DamagedArchive : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedArchive, IsRefusedByTheCheckAndTheRestoreWithNothingWritten) {
  BackupBooks books;
  const std::string archive = books.Place("demo.tar.gz");
  ASSERT_EQ(books.Backup("demo.tar.gz").status, 0);
  GetParam().apply(books, archive);
  // Listed after the damage is done, so the archive and whatever the damage left behind count as
  // already there, and a later difference comes from the commands.
  const std::vector<std::string> names = NamesIn(books.Scratch().Path());

  const ShellOutcome verify =
      books.Acct("backup --verify " + ShellQuoted(archive));
  EXPECT_EQ(verify.status, 1) << verify.out << verify.err;
  EXPECT_TRUE(Holds(verify.err, GetParam().said)) << verify.err;

  const ShellOutcome restore =
      books.Acct("restore " + ShellQuoted(archive) + " " +
                 ShellQuoted(books.Place("new")));
  EXPECT_EQ(restore.status, 1) << restore.out << restore.err;
  EXPECT_TRUE(Holds(restore.err, GetParam().said)) << restore.err;
  EXPECT_TRUE(Holds(restore.err, "nothing has been restored")) << restore.err;
  EXPECT_EQ(NamesIn(books.Scratch().Path()), names) << "something was written";

  // Asking for a replace must not weaken the check: a damaged archive may not cost the company it
  // was meant to replace.
  const FolderContent company = ContentOf(books.Folder());
  const ShellOutcome replace =
      books.Acct("restore " + ShellQuoted(archive) + " " +
                 ShellQuoted(books.Folder()) + " --replace");
  EXPECT_EQ(replace.status, 1) << replace.out << replace.err;
  EXPECT_EQ(ContentOf(books.Folder()), company);
  EXPECT_EQ(NamesIn(books.Scratch().Path()), names) << "something was written";
}

INSTANTIATE_TEST_SUITE_P(Backup, DamagedArchive, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return info.param.name; });

TEST(Backup, NeverWritesIntoTheCompanyFolder) {
  BackupBooks books;
  const FolderContent company = ContentOf(books.Folder());
  const std::string session = ShellQuoted(books.SessionFile());
  // Directly in the folder, in a folder below it, and by a path that leaves the folder and comes
  // back through `..`. The last one relies on the company folder being named company.
  const std::string outputs[] = {
      " --output " + ShellQuoted(books.Folder() + "/company.tar.gz"),
      " --output " + ShellQuoted(books.Folder() + "/programs/company.tar.gz"),
      " --output " + ShellQuoted(books.Folder() + "/../company/x.tar.gz"),
  };
  for (const std::string& output : outputs) {
    const ShellOutcome backup = books.Acct("backup " + session + output);
    EXPECT_EQ(backup.status, 2) << output << backup.err;
    EXPECT_TRUE(Holds(backup.err, "would lie in the company folder"))
        << backup.err;
  }
  // Without --output the backup goes to the current folder: not the
  // company's either.
  const ShellOutcome here = books.Acct(
      "backup company.session && cd " + ShellQuoted(books.Folder()) + " && " +
      ShellQuoted(std::getenv("ACCT_BINARY")) + " backup company.session");
  EXPECT_EQ(here.status, 2) << here.err;
  // One comparison after all the attempts is enough, since a file left by any of them would still
  // show here.
  EXPECT_EQ(ContentOf(books.Folder()), company);
}

TEST(Restore, ReplacesACompanyOnlyWhenAskedAndKeepsWhatItReplaced) {
  BackupBooks books;
  const FolderContent backed_up = ContentOf(books.Folder());
  ASSERT_EQ(books.Backup("before.tar.gz").status, 0);
  // The company goes on: a posting run after the backup.
  WriteBytes(books.Place("keys"),
             "\r150625\r62\rA1\r1\r1\rB1\r1\rE\rE\rNE\rE\r");
  ASSERT_EQ(books
                .Acct("start " + ShellQuoted(books.SessionFile()) +
                      " LGPOST --keys " + ShellQuoted(books.Place("keys")))
                .status,
            0);
  const FolderContent posted = ContentOf(books.Folder());
  // If the posting had changed nothing, the comparisons below would hold whether or not the
  // restore did its work.
  ASSERT_NE(posted, backed_up);

  const std::string restore = "restore " +
                              ShellQuoted(books.Place("before.tar.gz")) + " " +
                              ShellQuoted(books.Folder());
  const ShellOutcome refused = books.Acct(restore);
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(Holds(refused.err, "give --replace")) << refused.err;
  EXPECT_EQ(ContentOf(books.Folder()), posted);

  const ShellOutcome replaced = books.Acct(restore + " --replace");
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(ContentOf(books.Folder()), backed_up);
  // The replaced company is kept as a backup beside it, and is the company
  // as it was.
  const std::string parent = books.Folder() + "/..";
  // The name carries the time of the replace, which the test cannot know beforehand, so the file
  // is found by its prefix. One replace has been made, so one match is expected.
  std::string kept;
  for (const std::string& name : NamesIn(parent))
    if (name.rfind("company-replaced-", 0) == 0) kept = parent + "/" + name;
  ASSERT_NE(kept, "") << replaced.out;
  EXPECT_TRUE(Holds(replaced.out, "the replaced files are kept in"));
  // The kept archive goes through an ordinary restore into a new folder, which shows that it is a
  // full backup and not just a set of saved files.
  ASSERT_EQ(books
                .Acct("restore " + ShellQuoted(kept) + " " +
                      ShellQuoted(books.Place("kept")))
                .status,
            0);
  EXPECT_EQ(ContentOf(books.Place("kept")), posted);
  for (const std::string& name : NamesIn(parent))
    EXPECT_EQ(name.find(".restoring-"), std::string::npos) << name;
}

// Two backups and two replaces in a row, as a script makes them, within
// one second: each name the system makes is a new file, so the company as
// it was before the first replace is still there to be restored.
TEST(Restore, NamesItMakesNeverReplaceAnotherBackup) {
  BackupBooks books;
  const FolderContent original = ContentOf(books.Folder());
  const std::string backup = "backup " + ShellQuoted(books.SessionFile());
  ASSERT_EQ(books.Acct(backup).status, 0);
  ASSERT_EQ(books.Acct(backup).status, 0);
  std::vector<std::string> archives;
  for (const std::string& name : NamesIn(books.Scratch().Path()))
    if (IsBackupName(name, "company")) archives.push_back(name);
  // Runs in the same second must differ by number and runs in different seconds by time; either
  // way there are two files.
  EXPECT_EQ(archives.size(), 2u);

  // The books change, then are put back twice from the first backup.
  WriteBytes(books.Folder() + "/notes.txt", "changed");
  const FolderContent changed = ContentOf(books.Folder());
  // Both archives were made from the same unchanged books, so it does not matter which of them
  // comes first in the listing.
  const std::string restore = "restore " +
                              ShellQuoted(books.Place(archives.at(0))) + " " +
                              ShellQuoted(books.Folder()) + " --replace";
  // The first replace sets the changed books aside and the second sets aside the original ones. If
  // the second reused the first one's name, the changed books would be lost.
  ASSERT_EQ(books.Acct(restore).status, 0);
  ASSERT_EQ(books.Acct(restore).status, 0);
  const std::string parent = books.Folder() + "/..";
  std::vector<std::string> kept;
  for (const std::string& name : NamesIn(parent))
    if (name.rfind("company-replaced-", 0) == 0) kept.push_back(name);
  ASSERT_EQ(kept.size(), 2u);
  // Plain text order would be wrong within one second: `-` sorts before `.`, so the archive
  // numbered -2 would come ahead of the unnumbered one made before it. The dereference needs names
  // that BackupNameOrderOf can read.
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return *BackupNameOrderOf(a, "company-replaced") <
           *BackupNameOrderOf(b, "company-replaced");
  });
  ASSERT_EQ(books
                .Acct("restore " + ShellQuoted(parent + "/" + kept[0]) + " " +
                      ShellQuoted(books.Place("first-replaced")))
                .status,
            0);
  EXPECT_EQ(ContentOf(books.Place("first-replaced")), changed);
  EXPECT_EQ(ContentOf(books.Folder()), original);
}

TEST(Restore, NeverReplacesACompanyInUse) {
  BackupBooks books;
  ASSERT_EQ(books.Backup("demo.tar.gz").status, 0);
  // Another terminal has the ledger in use.
  FileTable terminal;
  // Kept in a variable because the refusal must name this very path.
  const std::string account_file = books.Folder() + "/NOMACC";
  terminal.Open(1, account_file, 64);
  // The lock is shared, not exclusive: a program that merely has the file in use is enough to stop
  // a replace. The table stays in scope until the restore has run.
  ASSERT_TRUE(terminal.Lock(1, kUseRange, LockKind::kShared, kLockPatience));
  terminal.NoteHolder(1, "LGPOST");
  const FolderContent company = ContentOf(books.Folder());
  // Listed after the lock is taken and its holder noted, so that anything those two steps leave on
  // disk is not blamed on the restore.
  const std::vector<std::string> beside = NamesIn(books.Folder() + "/..");

  const ShellOutcome restore =
      books.Acct("restore " + ShellQuoted(books.Place("demo.tar.gz")) + " " +
                 ShellQuoted(books.Folder()) + " --replace");
  EXPECT_EQ(restore.status, 6) << restore.err;
  EXPECT_TRUE(Holds(restore.err, account_file + " is in use by LGPOST since "))
      << restore.err;
  EXPECT_TRUE(Holds(restore.err, "nothing has been restored")) << restore.err;
  EXPECT_EQ(ContentOf(books.Folder()), company);
  EXPECT_EQ(NamesIn(books.Folder() + "/.."), beside);
}

TEST(Restore, RefusesAnArchiveWhoseSessionUsesAnotherFolder) {
  BackupBooks books;
  // The data path named absolutely: the folder itself, but a restored copy
  // would go on using the original's ledger.
  std::string session = ReadBytes(books.SessionFile());
  const std::string relative = "nominal_path = \"\"";
  // Guards the replace below, which would throw if the session no longer had this text.
  ASSERT_NE(session.find(relative), std::string::npos);
  session.replace(session.find(relative), relative.size(),
                  "nominal_path = " + books.Folder() + "/");
  WriteBytes(books.SessionFile(), session);
  // The backup itself succeeds, because the path still names the company's own folder. It becomes
  // wrong when the files are to live elsewhere, so the refusal belongs to the restore.
  ASSERT_EQ(books.Backup("demo.tar.gz").status, 0);
  const ShellOutcome restore =
      books.Acct("restore " + ShellQuoted(books.Place("demo.tar.gz")) + " " +
                 ShellQuoted(books.Place("new")));
  EXPECT_EQ(restore.status, 2) << restore.err;
  EXPECT_TRUE(Holds(restore.err, "nominal_path")) << restore.err;
  EXPECT_TRUE(Holds(restore.err, "lies outside the company folder"))
      << restore.err;
  // Neither the target nor a work folder may remain beside the archive.
  EXPECT_EQ(NamesIn(books.Scratch().Path()),
            std::vector<std::string>{"demo.tar.gz"});
}

}  // namespace
}  // namespace books::testing
