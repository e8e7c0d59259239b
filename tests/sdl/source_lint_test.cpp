// Nothing in the project starts a shell: no system() and no popen() in any
// source file (URLs and everything else go out through fork/exec wrappers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The source with comments and string / character literals blanked out.
std::string CodeOnly(const std::string& s) {
  // The result is as long as the source and starts out all blanks, so an offset found in it is
  // also the offset in the source, and words on either side of a comment never join up.
  std::string out(s.size(), ' ');
  enum { Code, Line, Block, Str, Chr } state = Code;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i], n = i + 1 < s.size() ? s[i + 1] : '\0';
    switch (state) {
      case Code:
        if (c == '/' && n == '/') state = Line, ++i;
        else if (c == '/' && n == '*') state = Block, ++i;
        else if (c == '"') state = Str;
        else if (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(s[i - 1])))) state = Chr;  // not 1'000
        else out[i] = c;
        break;
      case Line:
        // The newline is written back because ShellCalls counts newlines to number its hits.
        if (c == '\n') state = Code, out[i] = '\n';
        break;
      case Block:
        if (c == '*' && n == '/') state = Code, ++i;
        break;
      case Str:
        // An escaped character is skipped unread, so the \" inside a string does not end it.
        if (c == '\\') ++i;
        else if (c == '"') state = Code;
        break;
      case Chr:
        if (c == '\\') ++i;
        else if (c == '\'') state = Code;
        break;
    }
  }
  return out;
}

// The cast matters because std::isalnum is undefined for negative values, which a plain char can
// hold for non-ASCII bytes.
bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Calls of the C library's shell starters: `name(`, `::name(` or `std::name(`,
// not a member (`x.name(`, `p->name(`) and not another scope's function.
std::vector<std::string> ShellCalls(const std::string& source) {
  const std::string code = CodeOnly(source);
  std::vector<std::string> found;
  for (const char* name : {"system", "popen"}) {
    const std::string word = name;
    // Each continue below still moves on to the next occurrence, one character further along.
    for (std::size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
      // Drops longer names that end in the word, such as subsystem(1); the test after it drops
      // those that go on, such as systems(2).
      if (at > 0 && IdentChar(code[at - 1])) continue;
      std::size_t after = at + word.size();
      if (after < code.size() && IdentChar(code[after])) continue;
      while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after]))) ++after;
      if (after >= code.size() || code[after] != '(') continue;
      std::size_t before = at;
      while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) --before;
      // A dot or an arrow before the name makes it a member call. The check on before > 1 keeps
      // the look two characters back inside the string.
      if (before > 0 && (code[before - 1] == '.' || (before > 1 && code[before - 1] == '>' && code[before - 2] == '-')))
        continue;
      // Reads the identifier left of the colons. For f = ::popen( it is empty and for std::system(
      // it is std, and both count; for Audio::system( it is Audio, and the call is passed over.
      if (before > 1 && code[before - 1] == ':' && code[before - 2] == ':') {
        std::size_t q = before - 2;
        while (q > 0 && std::isspace(static_cast<unsigned char>(code[q - 1]))) --q;
        std::size_t qb = q;
        while (qb > 0 && IdentChar(code[qb - 1])) --qb;
        const std::string scope = code.substr(qb, q - qb);
        if (!scope.empty() && scope != "std") continue;
      }
      const std::size_t line = static_cast<std::size_t>(std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
      found.push_back("line " + std::to_string(line) + ": " + word + "(");
    }
  }
  return found;
}

// The counts cover each way of being rejected: part of a longer name, inside a comment or literal,
// a member, and another scope.
TEST(SourceLint, FindsShellStartersButNotLookAlikes) {
  struct Case {
    const char* code;
    std::size_t calls;
  };
  const Case cases[] = {
      {"int main() { return std::system(\"ls\"); }", 1},
      {"FILE* f = ::popen(cmd, \"r\");", 1},
      {"system (x);", 1},
      {"auto r = popen(a, b); system(c);", 2},
      {"EventSystem(); subsystem(1); systems(2);", 0},
      {"// we never call system( here\n/* nor popen( */", 0},
      {"Log(\"system(\"); char c = '(';", 0},
      {"engine.system(3); p->popen(4); Audio::system(5);", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ShellCalls(c.code).size(), c.calls) << c.code;
}

// The tests folder is walked too, so the sample calls in the cases above go unreported because
// they sit in string literals, which CodeOnly blanks.
TEST(SourceLint, NoSourceFileStartsAShell) {
  const fs::path root = MEDIVANE_SOURCE_DIR;
  int files = 0;
  for (const char* dir : {"engine", "game", "app", "tests", "bench"}) {
    // A folder that is absent is skipped, since the directory iterator would throw on it.
    if (!fs::is_directory(root / dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
      const auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc" && ext != ".c"))
        continue;
      ++files;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream ss;
      ss << in.rdbuf();
      for (const std::string& hit : ShellCalls(ss.str()))
        ADD_FAILURE() << fs::relative(e.path(), root).string() << " " << hit;
    }
  }
  // Guards against passing for nothing: with a wrong root no folder would be found and no hit
  // reported.
  EXPECT_GT(files, 50);
}

}  // namespace
