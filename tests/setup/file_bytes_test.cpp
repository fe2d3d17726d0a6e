// Every byte that `acct new` and the demo's making write, against the bytes
// they wrote before the set-up was moved onto the programs' own record
// encoders. Stored companies were made by that code and the programs rely
// on what it wrote, so a change to any of these files is a change of the
// file formats, never a tidy-up: the table below must only be changed
// together with a deliberate change of a format.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "setup/demo_company.h"
#include "setup/fresh_demo.h"
#include "storage/file_table.h"
#include "tests/kit/fingerprint.h"
#include "tests/setup/setup_fixture.h"

namespace books::testing {
namespace {

// The length is checked next to the fingerprint, so a failure tells a file that grew or shrank
// from one whose content changed at the same length. STOCK, for instance, has 128384 bytes for
// both "company" and "products", and only the fingerprint separates them.
struct FileBytes {
  std::size_t size;
  const char* fingerprint;
};
using FolderBytes = std::map<std::string, FileBytes>;

// The program folder is the same for every company.
void AddProgramFiles(FolderBytes& files) {
  const FolderBytes programs = {
      {"programs/", {0, "cbf29ce484222325"}},
      {"programs/BXAMEND.EXE", {52, "7160484cd90239ca"}},
      {"programs/BXCARDS.EXE", {52, "ca6f7af9b1866976"}},
      {"programs/BXENQ.EXE", {50, "6d5d3af8a237cd9d"}},
      {"programs/BXTICKET.EXE", {53, "cb9c1f041b28b3e1"}},
      {"programs/INAGENT.EXE", {52, "08dad654c60696dd"}},
      {"programs/INITEM.EXE", {51, "21005f82ca7f94fb"}},
      {"programs/INMAIN.EXE", {51, "1e15675b39b239f1"}},
      {"programs/INMOVE.EXE", {51, "22547ebb1468ce7d"}},
      {"programs/INPRICE.EXE", {52, "a719850936141519"}},
      {"programs/INUNITS.EXE", {52, "8c8398cb8333e2d7"}},
      {"programs/INVALUE.EXE", {52, "9c3737ddd849df89"}},
      {"programs/LGACCPRD.EXE", {53, "2e89bcfdf32908cf"}},
      {"programs/LGASSETS.EXE", {53, "d474c50c6c9f51eb"}},
      {"programs/LGBALPTN.EXE", {53, "eff9f30554b39b29"}},
      {"programs/LGBALSHT.EXE", {53, "07c0816fc2d9e58c"}},
      {"programs/LGBANK.EXE", {51, "34c7bb8733d198b2"}},
      {"programs/LGRECON.EXE", {52, "1a5b09bbbce5465d"}},
      {"programs/LGENQ.EXE", {50, "6a9be84cd1c96cba"}},
      {"programs/LGMENU.EXE", {51, "933bd78931eccaad"}},
      {"programs/LGMONTH.EXE", {52, "e39291c4f24f2482"}},
      {"programs/LGPOST.EXE", {51, "a33ec0ab730068be"}},
      {"programs/LGPROFIT.EXE", {53, "fd3a50ea38ba5f26"}},
      {"programs/LGREVERS.EXE", {53, "12775da349ae5505"}},
      {"programs/LGTRADE.EXE", {52, "8d59597a73e0db9a"}},
      {"programs/LGTRIAL.EXE", {52, "bdba174336c501d4"}},
      {"programs/TOPMENU.EXE", {52, "162349768624f455"}},
  };
  // Inserting into a map leaves existing keys alone, so a row that a variant already lists under
  // the same name wins over the one here.
  files.insert(programs.begin(), programs.end());
}

// The label names the variant in failure traces, the options go to CompanyFixture, and the files
// are complete only once Variants has added the program rows.
struct Variant {
  const char* label;
  CompanyOptions options;
  FolderBytes files;
};

// The demo must stay the last entry, because TheDemoMadeAfreshIsTheDemoEveryTime takes its
// expected files from back(). Put a new kind of company before it.
std::vector<Variant> Variants() {
  // Many rows are repeated between variants: UNITS, VATRATES and NOMCAT are the same for
  // "company", "products" and "demo". A deliberate format change therefore usually means editing
  // several tables.
  std::vector<Variant> variants = {
      {"company",
       Options(BusinessKind::kCompany, false, false),
       {
           {"NOMACC", {6592, "d7e401d03de94b8d"}},
           {"NOMCAT", {2342, "259b7d30acb16f9c"}},
           {"NOMPOST", {32, "8e86bdb05abef0b4"}},
           {"PTRAN", {32, "8057da43a32ab625"}},
           {"STOCK", {128384, "a61ab82ead0cbf58"}},
           {"SUPPNA", {12800, "fb7edfc2eb8ed70d"}},
           {"UNITS", {215, "76047ab226d7d4e2"}},
           {"VATRATES", {227, "338bd7ee940cb747"}},
           {"company.session", {2031, "f83cbfde8895aa59"}},
       }},
      {"partnership",
       Options(BusinessKind::kPartnership, false, false),
       {
           {"NOMACC", {6976, "72796ddcc7d5de17"}},
           {"NOMCAT", {2195, "10822ea8635c6fee"}},
           {"NOMPOST", {32, "8e86bdb05abef0b4"}},
           {"PTRAN", {32, "8057da43a32ab625"}},
           {"STOCK", {128384, "a61ab82ead0cbf58"}},
           {"SUPPNA", {12800, "fb7edfc2eb8ed70d"}},
           {"UNITS", {215, "76047ab226d7d4e2"}},
           {"VATRATES", {227, "338bd7ee940cb747"}},
           {"company.session", {2031, "720efc4607524860"}},
       }},
      {"products",
       Options(BusinessKind::kCompany, true, false),
       {
           {"NOMACC", {6592, "d7e401d03de94b8d"}},
           {"NOMCAT", {2342, "259b7d30acb16f9c"}},
           {"NOMPOST", {32, "8e86bdb05abef0b4"}},
           {"PTRAN", {32, "8057da43a32ab625"}},
           {"STOCK", {128384, "1593352aa1c7d512"}},
           {"SUPPNA", {12800, "fb7edfc2eb8ed70d"}},
           {"UNITS", {215, "76047ab226d7d4e2"}},
           {"VATRATES", {227, "338bd7ee940cb747"}},
           {"company.session", {2031, "054661d9f5745628"}},
       }},
      {"demo",
       Options(BusinessKind::kCompany, false, true),
       {
           {"NOMACC", {6592, "3c78ea8dba3456af"}},
           {"NOMCAT", {2342, "259b7d30acb16f9c"}},
           {"NOMPOST", {24064, "c52e31bef96c9435"}},
           {"PTRAN", {32, "782adc130cf891a3"}},
           {"STOCK", {31104, "e89654af8f2ccbb4"}},
           {"SUPPNA", {6400, "493998e254da7aee"}},
           {"UNITS", {215, "76047ab226d7d4e2"}},
           {"VATRATES", {227, "338bd7ee940cb747"}},
           {"company.session", {2057, "3f8f7e8ee74062ed"}},
       }},
  };
  // The loop needs the reference. With a copy the returned tables would lack the program rows, and
  // ExpectBytes would report each program file as not made before.
  for (Variant& variant : variants) AddProgramFiles(variant.files);
  return variants;
}

// The folder's files as the table's rows, for the failure message.
std::string Rows(const std::vector<std::pair<std::string, std::string>>& got) {
  // Each row is written in the table's own syntax, for example {"UNITS", {215,
  // "76047ab226d7d4e2"}}, so it can be pasted in after a deliberate change. Rows under "programs/"
  // are printed too and belong in AddProgramFiles.
  std::string rows;
  for (const auto& [name, bytes] : got)
    rows += "  {\"" + name + "\", {" + std::to_string(bytes.size()) + ", \"" +
            Fingerprint(bytes) + "\"}},\n";
  return rows;
}

// Compares in both directions: each expected file must exist with its size and fingerprint, and
// the folder may hold nothing beyond the table.
void ExpectBytes(const std::vector<std::pair<std::string, std::string>>& got,
                 const FolderBytes& expected) {
  std::map<std::string, std::string> actual(got.begin(), got.end());
  for (const auto& [name, file] : expected) {
    SCOPED_TRACE(name);
    auto found = actual.find(name);
    // Guards the dereferences below. A failed ASSERT leaves this function only, and the calling
    // test goes on.
    ASSERT_NE(found, actual.end());
    EXPECT_EQ(found->second.size(), file.size);
    EXPECT_EQ(Fingerprint(found->second), file.fingerprint);
  }
  for (const auto& [name, bytes] : actual)
    EXPECT_TRUE(expected.count(name)) << "a file not made before: " << name;
  // HasFailure looks at the whole running test, so after a failure in one variant the rows of
  // later variants are printed as well, even where those match.
  if (::testing::Test::HasFailure()) ADD_FAILURE() << "made:\n" << Rows(got);
}

TEST(FileBytesTest, EveryKindOfCompanyWritesTheBytesItAlwaysWrote) {
  for (const Variant& variant : Variants()) {
    SCOPED_TRACE(variant.label);
    CompanyFixture company(variant.options);
    // A set-up that fails ends the test here, so the variants after it are not compared.
    ASSERT_EQ(company.Outcome().status, 0) << company.Outcome().message;
    ExpectBytes(FolderContent(company.Folder()), variant.files);
  }
}

// `acct demo --fresh`: made where there was none, and made again over a
// company that was used.
TEST(FileBytesTest, TheDemoMadeAfreshIsTheDemoEveryTime) {
  // Held by value because the vector returned by Variants is gone at the end of this statement.
  const FolderBytes demo = Variants().back().files;
  TempDir dir;
  const std::string folder = dir.File("demo");
  FileSystem disk;
  ASSERT_EQ(MakeDemoAfresh(disk, folder, kSetupDay).status, 0);
  ExpectBytes(FolderContent(folder), demo);
  // Two traces of use: a file of the table with other content, and a file the table does not know.
  // The comparison below passes only if the first is rewritten and the second removed.
  disk.ReplaceWhole(folder + "/UNITS", "USED\r\n");
  disk.ReplaceWhole(folder + "/NOMPOST.JNL", "left by a run");
  ASSERT_EQ(MakeDemoAfresh(disk, folder, kSetupDay).status, 0);
  ExpectBytes(FolderContent(folder), demo);
}

// A demo another terminal is using is not replaced under it: the holder is
// named and not a byte changes.
TEST(FileBytesTest, TheDemoIsNotMadeAfreshWhileAFileOfItIsHeld) {
  TempDir dir;
  const std::string folder = dir.File("demo");
  FileSystem disk;
  ASSERT_EQ(MakeDemoAfresh(disk, folder, kSetupDay).status, 0);
  for (const char* name : {"NOMACC", "STOCK", "UNITS"}) {
    SCOPED_TRACE(name);
    const std::string path = folder + "/" + name;
    // Taken before the other terminal opens anything, so that its holder note counts as a
    // difference and has to be filtered out below.
    const auto before = FolderContent(folder);
    {
      // The block limits how long the file is held: the table is destroyed at its end, before the
      // making that must succeed.
      FileTable other;  // another terminal's open file
      other.Open(1, path, 1);
      // A shared lock is enough to have the making refused.
      ASSERT_TRUE(other.Lock(1, kUseRange, LockKind::kShared, kLockPatience));
      other.NoteHolder(1, "LGPOST");
      const SetupOutcome refused = MakeDemoAfresh(disk, folder, kSetupDay);
      EXPECT_EQ(refused.status, 2);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // The text following "since " is not compared, and the ending is looked for separately.
      EXPECT_EQ(refused.message.rfind("the demo company is in use: " + path +
                                          " is in use by LGPOST since ",
                                      0),
                0u)
          << refused.message;
      EXPECT_NE(refused.message.find("; leave it there first, nothing was "
                                     "changed"),
                std::string::npos);
      // Everything as it was, but for the other terminal's own note.
      auto now = FolderContent(folder);
      // Only the held file's own note is dropped, such as NOMACC.LCK while NOMACC is held. A note
      // left beside another file would still fail the comparison.
      std::erase_if(now, [&](const auto& entry) {
        return entry.first == name + std::string(".LCK");
      });
      EXPECT_EQ(now, before);
    }
    // With the holder gone the same call goes through, which shows that the refusal came from the
    // lock. It also gives the next name a newly made demo to start from.
    ASSERT_EQ(MakeDemoAfresh(disk, folder, kSetupDay).status, 0);
  }
}

}  // namespace
}  // namespace books::testing
