// The manifest a backup carries as its first entry: what was backed up, when,
// and every file's size and SHA-256, so that a damaged, cut or tampered
// archive is found before anything of it is written.
//
//   acct backup 1
//   company DEMONSTRATION TRADING LTD
//   taken 2027-01-03 06:40:12
//   session company.session
//   file 6592 4f1c...e0 NOMACC
//   file 51 9a0b...77 programs/INITEM.EXE
//
// Names are relative to the company folder, "/" between folders, and come
// last on their line (they may hold blanks).
#pragma once

#include <string>
#include <vector>

#include "backup/tar_archive.h"
#include "base/outcome.h"

namespace books {

inline constexpr char kManifestName[] = "acct-backup.manifest";

struct ManifestFile {
  std::string name;
  long size = 0;
  std::string sha256;  // lower-case hex
};

struct Manifest {
  std::string company;
  std::string taken;         // YYYY-MM-DD HH:MM:SS, local time
  std::string session_name;  // the session file among the files
  std::vector<ManifestFile> files;
};

std::string ManifestText(const Manifest& manifest);
Outcome<Manifest> ParseManifest(const std::string& text);

// Whether a stored name may be written under a folder: relative, no empty,
// "." or ".." part, no control character.
bool SafeEntryName(const std::string& name);

// The manifest of `files`, their digests taken now, on up to `threads`
// threads side by side.
Manifest DescribeFiles(const std::vector<ArchiveEntry>& files, int threads = 1);

// The archive's files checked against its manifest (which must come
// first): every file listed is there once with its size and digest, and
// nothing else is. Refused naming the first file that is not right. The
// files come back without the manifest.
struct CheckedArchive {
  Manifest manifest;
  std::vector<ArchiveEntry> files;
};
Outcome<CheckedArchive> CheckArchive(std::vector<ArchiveEntry> entries);

}  // namespace books
