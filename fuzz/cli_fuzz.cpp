// The command line: the bytes are the arguments, split at each NUL. Whatever
// they are, the parser answers with options inside their ranges or with a
// message, and never both.
#include <cmath>
#include <string>
#include <vector>

#include "app/cli.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mvfuzz::Quiet();
  // Starts with one empty argument, so empty input still passes one to the parser. The bytes a,
  // NUL, b give two arguments, and a trailing NUL adds an empty one. Reading stops once there are
  // 65.
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size && args.size() <= 64; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  const medivane::app::ParseResult r = medivane::app::Parse(args);
  if (!r.error.empty()) {
    // The bound grows with the input, leaving room for a message that quotes it: 10 bytes allow
    // 4116 characters.
    if (r.error.size() > 4096 + 2 * size) mvfuzz::Broken("a message far longer than its command line");
    return 0;
  }
  const medivane::app::Options& o = r.options;
  // Written as a negated range so that NaN, which fails every comparison, is caught too.
  if (!(o.speed >= 0.01 && o.speed <= 100)) mvfuzz::Broken("--speed out of range", std::to_string(o.speed));
  if (o.width < 320 || o.height < 200 || o.width > 16384 || o.height > 16384) mvfuzz::Broken("--size out of range");
  if (o.patient < 0 || o.patient > 5 || o.gameplay < 0 || o.gameplay > 5) mvfuzz::Broken("--patient/--gameplay out of range");
  if (!std::isfinite(o.quitAfter)) mvfuzz::Broken("--quit-after not finite");
  for (const auto& s : o.screenshots)
    if (!std::isfinite(s.at) || s.at < 0 || s.file.empty()) mvfuzz::Broken("a screenshot with no time or no file");
  if (!o.record.empty() && !o.replay.empty()) mvfuzz::Broken("--record beside --replay");
  // A quitAfter of zero or more counts as given here; a negative one passes as unset.
  if (o.monkey && (o.autoplay || !o.record.empty() || !o.replay.empty() || o.quitAfter >= 0))
    mvfuzz::Broken("--monkey beside an option it excludes");
  mv::LogLevel level;
  // The level is kept as text in the options, so it is parsed again here to prove the name is
  // usable.
  if (!mv::Log::ParseLevel(o.logLevel, level)) mvfuzz::Broken("a log level that does not parse", o.logLevel);
  return 0;
}
