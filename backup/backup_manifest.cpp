/*
 * Writes and reads the text manifest that heads a backup, and checks an unpacked archive against
 * it. On the way out DescribeFiles sizes and digests the files, and ManifestText turns the result
 * into lines once the company, time and session name, which DescribeFiles leaves empty, are filled
 * in. On the way back CheckArchive parses the first entry and matches the others to it by name,
 * size and digest. Bad input comes back as a refusal whose words continue a sentence about the
 * archive.
 */
#include "backup/backup_manifest.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>

#include "backup/sha256.h"

namespace books {

namespace {

constexpr char kFirstLine[] = "acct backup 1";

bool StartsWith(const std::string& line, const std::string& head) {
  return line.compare(0, head.size(), head) == 0;
}

bool IsHexDigest(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// "file SIZE SHA256 NAME".
Outcome<ManifestFile> ParseFileLine(const std::string& rest) {
  // Only the first two spaces divide the line, so a name may hold spaces itself. In "120 DIGEST
  // data/a b" the size ends at 3, the 64 digits run from 4 to 67, and the name is everything from
  // 69 on.
  const std::size_t size_end = rest.find(' ');
  const std::size_t digest_end =
      size_end == std::string::npos ? size_end : rest.find(' ', size_end + 1);
  if (digest_end == std::string::npos)
    return RefusedWith("a file line is not \"file SIZE SHA256 NAME\"");
  ManifestFile file;
  const char* first = rest.data();
  const auto [end, error] = std::from_chars(first, first + size_end, file.size);
  // The number must fill its whole field: from_chars reads "12x" as 12 without an error, but stops
  // short of the space. It also accepts a minus sign, hence the test for a negative size.
  if (error != std::errc() || end != first + size_end || file.size < 0)
    return RefusedWith("a file line has no size");
  file.sha256 = rest.substr(size_end + 1, digest_end - size_end - 1);
  file.name = rest.substr(digest_end + 1);
  if (!IsHexDigest(file.sha256))
    return RefusedWith("the digest of " + file.name + " is not a SHA-256");
  if (!SafeEntryName(file.name))
    return RefusedWith("it names a file outside its folder: " + file.name);
  return file;
}

}  // namespace

std::string ManifestText(const Manifest& manifest) {
  std::string text = std::string(kFirstLine) + "\n";
  text += "company " + manifest.company + "\n";
  text += "taken " + manifest.taken + "\n";
  text += "session " + manifest.session_name + "\n";
  for (const ManifestFile& file : manifest.files)
    text += "file " + std::to_string(file.size) + " " + file.sha256 + " " +
            file.name + "\n";
  return text;
}

Outcome<Manifest> ParseManifest(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kFirstLine)
    return RefusedWith("its manifest is not an acct backup manifest");
  Manifest manifest;
  while (std::getline(lines, line)) {
    if (StartsWith(line, "company ")) {
      manifest.company = line.substr(8);
    } else if (StartsWith(line, "taken ")) {
      manifest.taken = line.substr(6);
    } else if (StartsWith(line, "session ")) {
      manifest.session_name = line.substr(8);
    } else if (StartsWith(line, "file ")) {
      Outcome<ManifestFile> file = ParseFileLine(line.substr(5));
      if (!file.ok()) return RefusedWith("its manifest: " + file.reason());
      manifest.files.push_back(file.value());
    } else {
      return RefusedWith("its manifest has a line it does not know: " + line);
    }
  }
  // The session name is matched against the files only after the last line is read, so the lines
  // after the heading may come in any order. A manifest that lists no files is refused here too.
  bool session_listed = false;
  for (const ManifestFile& file : manifest.files)
    session_listed |= file.name == manifest.session_name;
  if (!session_listed)
    return RefusedWith("its manifest names no session file among its files");
  return manifest;
}

bool SafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  // Each part between slashes is tested, so "a/../b" and "a//b" both fail. The last part ends at
  // the size of the name, which puts start one past it and ends the loop.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

Manifest DescribeFiles(const std::vector<ArchiveEntry>& files, int threads) {
  Manifest manifest;
  // All the entries are made before any thread starts: the threads fill in digests by index, and
  // the vector must not grow or move under them.
  for (const ArchiveEntry& file : files)
    manifest.files.push_back(
        ManifestFile{file.name, static_cast<long>(file.bytes.size()), ""});
  // The files shared out by size, the largest first to the least loaded
  // thread, so that the two or three big ledger files are digested side
  // by side.
  std::vector<std::size_t> order(files.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return files[a].bytes.size() > files[b].bytes.size();
  });
  // At least one share, even with no files or a count of zero, and no more shares than files. A
  // negative count turns into a huge unsigned one and is cut to the number of files.
  const std::size_t count =
      std::clamp<std::size_t>(static_cast<std::size_t>(threads), 1,
                              std::max<std::size_t>(files.size(), 1));
  std::vector<std::vector<std::size_t>> shares(count);
  std::vector<std::size_t> load(count, 0);
  // With sizes 50, 40, 30 and 20 and two shares, 50 goes to the first and 40 to the second, then
  // 30 to the second and 20 to the first: 70 each.
  for (std::size_t i : order) {
    const std::size_t least = static_cast<std::size_t>(
        std::min_element(load.begin(), load.end()) - load.begin());
    shares[least].push_back(i);
    load[least] += files[i].bytes.size();
  }
  // Each index is in exactly one share, so no two threads write the same digest and no lock is
  // needed.
  const auto digest = [&](std::size_t share) {
    for (std::size_t i : shares[share])
      manifest.files[i].sha256 = Sha256Hex(files[i].bytes);
  };
  std::vector<std::thread> helpers;
  for (std::size_t share = 1; share < count; ++share) {
    try {
      helpers.emplace_back(digest, share);
    } catch (const std::system_error&) {
      digest(share);  // no thread to be had: this one does it
    }
  }
  // The calling thread takes share 0 itself, so one share starts no thread. The helpers use locals
  // of this function by reference and must be joined before it returns.
  digest(0);
  for (std::thread& helper : helpers) helper.join();
  return manifest;
}

Outcome<CheckedArchive> CheckArchive(std::vector<ArchiveEntry> entries) {
  if (entries.empty() || entries.front().name != kManifestName)
    return RefusedWith("it has no manifest (" + std::string(kManifestName) +
                       " is not its first entry)");
  Outcome<Manifest> manifest = ParseManifest(entries.front().bytes);
  if (!manifest.ok()) return RefusedWith(manifest.reason());
  // Holds pointers into entries, which must therefore stay unaltered until the last look-up is
  // done.
  std::map<std::string, const ArchiveEntry*> stored;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const ArchiveEntry& entry = entries[i];
    if (!stored.emplace(entry.name, &entry).second)
      return RefusedWith("it holds " + entry.name + " twice");
  }
  for (const ManifestFile& file : manifest.value().files) {
    const auto found = stored.find(file.name);
    if (found == stored.end())
      return RefusedWith(file.name + " is missing from it");
    const std::string& bytes = found->second->bytes;
    if (static_cast<long>(bytes.size()) != file.size)
      return RefusedWith(file.name + " is " + std::to_string(bytes.size()) +
                         " bytes in it, not the " + std::to_string(file.size) +
                         " its manifest lists");
    if (Sha256Hex(bytes) != file.sha256)
      return RefusedWith(file.name +
                         " in it differs from its manifest (its SHA-256 does "
                         "not match)");
    // Struck off once matched, so whatever remains after the loop is unlisted. A name the manifest
    // lists twice is refused as missing the second time.
    stored.erase(found);
  }
  if (!stored.empty())
    return RefusedWith("it holds " + stored.begin()->first +
                       ", which its manifest does not list");
  // The manifest entry goes, leaving the caller just the files it lists, in archive order.
  entries.erase(entries.begin());
  return CheckedArchive{manifest.value(), std::move(entries)};
}

}  // namespace books
