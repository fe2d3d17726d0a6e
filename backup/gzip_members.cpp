#include "backup/gzip_members.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "backup/archive_library.h"
#include "backup/tar_archive.h"

namespace books {

#ifdef ACCT_WITH_ARCHIVES

namespace {

// A member's gzip bytes, in a buffer left as it came: only the part
// libdeflate writes is ever touched, where a string would first be filled
// with zeros to its worst-case size.
struct Member {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};

// One member: header, deflate stream and trailer of `bytes`, at level 1,
// the fastest: the books' fixed records shrink nearly as well with it, in
// a fraction of the time, and a backup is taken before every month end.
bool CompressMember(const ArchiveLibrary& l, std::string_view bytes,
                    Member& out) {
  libdeflate_compressor* compressor = l.libdeflate_alloc_compressor(1);
  if (compressor == nullptr) return false;
  const std::size_t bound =
      l.libdeflate_gzip_compress_bound(compressor, bytes.size());
  out.bytes.reset(new (std::nothrow) char[bound]);
  if (out.bytes)
    out.size = l.libdeflate_gzip_compress(compressor, bytes.data(),
                                          bytes.size(), out.bytes.get(), bound);
  l.libdeflate_free_compressor(compressor);
  return out.size != 0;
}

// The members of the pieces: each large piece cut where it lies into
// members of about `share` bytes, the small ones between copied together
// into members of their own (kept in `gathered`).
std::vector<std::string_view> PlanMembers(
    std::span<const std::string_view> pieces, std::size_t share,
    std::deque<std::string>& gathered) {
  std::vector<std::string_view> members;
  const auto flush = [&] {
    if (gathered.empty() || gathered.back().empty()) return;
    members.push_back(gathered.back());
    gathered.emplace_back();
  };
  gathered.emplace_back();
  for (const std::string_view piece : pieces) {
    if (piece.size() >= kPieceCompressedInPlace) {
      flush();
      const std::size_t parts = std::max<std::size_t>(
          1, (piece.size() + share / 2) / std::max<std::size_t>(share, 1));
      const std::size_t part = (piece.size() + parts - 1) / parts;
      for (std::size_t start = 0; start < piece.size(); start += part)
        members.push_back(piece.substr(start, part));
      continue;
    }
    gathered.back().append(piece);
    if (gathered.back().size() >= share) flush();
  }
  flush();
  // Nothing at all is still one member: a gzip file holds at least one.
  if (members.empty()) members.emplace_back();
  return members;
}

}  // namespace

Outcome<std::string> GzipInMembers(std::span<const std::string_view> pieces,
                                   int threads) {
  const Outcome<const ArchiveLibrary*> library = ArchiveLibraries();
  if (!library.ok()) return RefusedWith(library.reason());
  std::size_t total = 0;
  for (const std::string_view piece : pieces) total += piece.size();
  const std::size_t wanted = static_cast<std::size_t>(std::max(threads, 1));
  const std::size_t count =
      std::clamp<std::size_t>(total / kLeastMemberBytes, 1, wanted);
  std::deque<std::string> gathered;
  const std::vector<std::string_view> members =
      PlanMembers(pieces, (total + count - 1) / count, gathered);
  std::vector<Member> compressed(members.size());
  std::vector<char> ok(members.size(), 0);
  // Each thread takes the next member not yet taken.
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < members.size(); i = next++)
      ok[i] = CompressMember(*library.value(), members[i], compressed[i]);
  };
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < std::min(count, members.size()); ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those there are do it
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  std::size_t size = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!ok[i]) return RefusedWith("the archive cannot be compressed");
    size += compressed[i].size;
  }
  std::string whole;
  whole.reserve(size);
  for (const Member& member : compressed)
    whole.append(member.bytes.get(), member.size);
  return whole;
}

#else

Outcome<std::string> GzipInMembers(std::span<const std::string_view>, int) {
  return RefusedWith(kArchivesMissing);
}

#endif

int GzipMembersHere() {
  return static_cast<int>(
      std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

}  // namespace books
