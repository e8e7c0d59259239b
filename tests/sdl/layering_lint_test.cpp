// Dependencies point down only: app -> game -> engine. Inside the game,
// game/common (the shared basics) includes no other game folder, and no two
// other game folders include each other both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One quoted include. Both fields hold paths such as "game/shell/fade.h", so either can be passed
// to GameFolder.
struct Include {
  std::string file;    // relative to the source tree
  std::string target;  // as written: "game/shell/fade.h"
};

// Walks the tree below `top` and collects the quoted includes of its .h and .cpp files. Includes
// in angle brackets don't match the tag. A missing folder makes the iterator throw, so a wrong
// path fails the test instead of giving an empty list that would pass.
std::vector<Include> IncludesUnder(const char* top) {
  std::vector<Include> out;
  const fs::path root = fs::path(MEDIVANE_SOURCE_DIR);
  for (const auto& e : fs::recursive_directory_iterator(root / top)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::string tag = "#include \"";
      const std::size_t at = line.find(tag);
      // Nothing but spaces may stand before the tag, which keeps out a commented-out include: in
      // `// #include "x.h"` the tag is at 3 but the first non-space is at 0.
      if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
      const std::size_t end = line.find('"', at + tag.size());
      if (end == std::string::npos) continue;
      out.push_back({fs::relative(e.path(), root).string(), line.substr(at + tag.size(), end - at - tag.size())});
    }
  }
  return out;
}

// "game/shell/fade.h" -> "shell"; "" for a target outside game/.
std::string GameFolder(const std::string& path) {
  // `rfind` with position 0 is a prefix test, and 5 is the length of "game/". For
  // "game/shell/fade.h" the next slash is at 10, so the result is the 5 characters from 5,
  // "shell". A file directly in game/ has no second slash and gives "".
  if (path.rfind("game/", 0) != 0) return "";
  const std::size_t slash = path.find('/', 5);
  return slash == std::string::npos ? "" : path.substr(5, slash - 5);
}

TEST(LayeringLint, TheEngineKnowsNothingOfTheGameOrTheApp) {
  std::ostringstream bad;
  for (const Include& i : IncludesUnder("engine"))
    if (i.target.rfind("game/", 0) == 0 || i.target.rfind("app/", 0) == 0) bad << i.file << " -> " << i.target << "\n";
  EXPECT_EQ(bad.str(), "");
}

TEST(LayeringLint, TheGameIncludesNoAppAndItsSharedBasicsIncludeNoOtherGameFolder) {
  std::ostringstream bad;
  for (const Include& i : IncludesUnder("game")) {
    if (i.target.rfind("app/", 0) == 0) bad << i.file << " -> " << i.target << "\n";
    const std::string from = GameFolder(i.file), to = GameFolder(i.target);
    if (from == "common" && !to.empty() && to != "common") bad << i.file << " -> " << i.target << "\n";
  }
  EXPECT_EQ(bad.str(), "");
}

TEST(LayeringLint, NoTwoGameFoldersIncludeEachOtherBothWays) {
  // `emplace` keeps the first include found for a pair of folders; later ones change nothing.
  std::map<std::pair<std::string, std::string>, std::string> edges;  // (from, to) -> an example
  for (const Include& i : IncludesUnder("game")) {
    const std::string from = GameFolder(i.file), to = GameFolder(i.target);
    if (!from.empty() && !to.empty() && from != to) edges.emplace(std::pair{from, to}, i.file + " -> " + i.target);
  }
  // Without edges the search below would find no fault and pass without having checked anything.
  ASSERT_FALSE(edges.empty()) << "the game's includes were not found";
  std::ostringstream bad;
  // The map holds each direction under its own key, so looking from the alphabetically smaller
  // name reports a mutual pair once. Just direct pairs are found: a ring through three folders
  // passes.
  for (const auto& [edge, example] : edges)
    if (edge.first < edge.second)
      if (auto back = edges.find({edge.second, edge.first}); back != edges.end())
        bad << edge.first << " <-> " << edge.second << ": " << example << ", " << back->second << "\n";
  EXPECT_EQ(bad.str(), "");
}

}  // namespace
