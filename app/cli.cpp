/*
 * Turns the command-line arguments into an Options value, or into an error text at the first one
 * it cannot accept, and holds the help text. Parse() walks the arguments once, left to right; an
 * option that takes a value pulls in the next argument, which two helpers convert if it is a
 * number. A repeated option keeps its last value, except that screenshots add up. Rules about
 * pairs of options are checked after the walk, when their order no longer matters. The list must
 * not hold the program name, because its first element is already read as an option.
 */
#include "app/cli.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"

namespace medivane::app {
namespace {

// The whole text must be a number from lo to hi, both included: "12a" stops at the 'a', so p != e,
// and " 12" or "+12" fails because from_chars skips neither blanks nor a plus sign. A number too
// large for long long gives an error code, not a wrapped value. On false, out may already hold the
// refused number, so use it only after true.
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && !s.empty() && out >= lo && out <= hi;
}

bool ToDouble(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    // stod reads as far as it can: "1.5s" uses 3 of 4 characters and is refused here. It also
    // takes "nan", which must not get through, since a check such as speed < 0.01 || speed > 100
    // is false for it on both sides.
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    // stod throws on text without a number, the empty one included, and on values a double cannot
    // hold.
    return false;
  }
}

}  // namespace

// Nothing ties this text to the parser: a limit changed in Parse() or a default changed in Options
// has to be changed here by hand.
std::string Usage() {
  return "Usage: medivane [options]\n"
         "\n"
         "A casual doctor game: pick a patient and a treatment, then use the tools one by one.\n"
         "\n"
         "Window:\n"
         "  --windowed             play in a window (default; F11 toggles full screen)\n"
         "  --fullscreen           play full screen\n"
         "  --size WxH             window size in pixels (default 1280x720)\n"
         "Game:\n"
         "  --scene NAME           start in this scene instead of the start-up screen\n"
         "  --patient N            selected patient, 1..5\n"
         "  --gameplay N           selected gameplay, 1..5\n"
         "  --data-dir DIR         where saved preferences and logs go\n"
         "                         (default: $XDG_DATA_HOME/medivane or ~/.local/share/medivane)\n"
         "  --seed N               seed of the random numbers (default 1)\n"
         "  --autoplay             let the autopilot play\n"
         "  --campaign             let the autopilot play the whole campaign: every gameplay for\n"
         "                         every patient (25 plays), then quit\n"
         "  --monkey EVENTS        a storm of EVENTS random taps, drags, pauses, focus changes and\n"
         "                         scene loads over every scene (the same --seed, the same storm);\n"
         "                         prints a summary, exits 1 if the game logged an unexpected error\n"
         "Running:\n"
         "  --headless             no window and no sound; fixed frame step, as fast as possible\n"
         "  --speed X              game clock speed factor, 0.01 to 100 (default 1)\n"
         "  --quit-after SECONDS   quit after this much time\n"
         "  --screenshot S:FILE    save a PNG after S seconds (repeatable)\n"
         "  --record FILE          record the pointer events to FILE\n"
         "  --replay FILE          replay recorded pointer events from FILE\n"
         "  --mute                 no sound\n"
         "  --log-level LEVEL      debug, info, warning, error or off (default debug)\n"
         "                         lines go to stderr and to medivane.log in the data directory\n"
         "                         (1 MiB at most; the one before is kept as medivane.log.1)\n"
         "  --notifications        print the scheduled reminder and exit\n"
         "  --help                 show this help and exit\n"
         "  --version              show the version and exit\n";
}

ParseResult Parse(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](std::string msg) {
    // The options read so far stay in the result beside the error, so a caller has to look at
    // error first.
    r.error = std::move(msg);
    return r;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      // Moving i keeps the loop from reading the value as an option, while a still names the
      // option for the messages. The next argument is taken whatever it looks like: "--seed
      // --mute" tries "--mute" as the seed.
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--help" || a == "-h") {
      // The walk goes on, so "--help --bogus" still ends in an error.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--windowed") {
      o.fullscreen = false;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--notifications") {
      o.notifications = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--campaign") {
      // Setting autoplay too means the pair checks below cover a campaign without naming it.
      o.autoplay = true;
      o.campaign = true;
    } else if (a == "--first-frame-exit") {
      o.firstFrameExit = true;
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs a value such as 1280x720");
      const auto x = v.find('x');
      long long w = 0, h = 0;
      // "1280x720" splits at index 4 into "1280" and "720"; "1280x" leaves an empty height, which
      // ToInt refuses. The npos test must stay first, and the upper limits keep the casts to int
      // below in range.
      if (x == std::string::npos || !ToInt(v.substr(0, x), 320, 16384, w) || !ToInt(v.substr(x + 1), 200, 16384, h))
        return fail("--size: '" + v + "' is not a size such as 1280x720 (at least 320x200)");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return fail("--scene needs a scene name");
      o.scene = v;
    } else if (a == "--patient" || a == "--gameplay") {
      if (!value(v)) return fail(a + " needs a number from 1 to 5");
      if (!ToInt(v, 1, 5, n)) return fail(a + ": '" + v + "' is not a number from 1 to 5");
      (a == "--patient" ? o.patient : o.gameplay) = static_cast<int>(n);
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
      o.dataDir = v;
    } else if (a == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      // The number passes through a signed long long, so seeds end at INT64_MAX, and the lower
      // limit of 0 keeps the cast to unsigned from wrapping.
      if (!ToInt(v, 0, INT64_MAX, n)) return fail("--seed: '" + v + "' is not a non-negative whole number");
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--monkey") {
      if (!value(v)) return fail("--monkey needs a number of events");
      // 0 is refused because a monkey of 0 in Options means that there is none.
      if (!ToInt(v, 1, 1'000'000'000'000, n))
        return fail("--monkey: '" + v + "' is not a number of events (a whole number, 1 or more)");
      o.monkey = static_cast<std::uint64_t>(n);
    } else if (a == "--speed") {
      // A hundredth to a hundred times the real pace: slower hardly moves, faster steps past what the game must see.
      if (!value(v) || !ToDouble(v, o.speed) || o.speed < 0.01 || o.speed > 100)
        return fail("--speed needs a factor from 0.01 to 100");
    } else if (a == "--quit-after") {
      // Negative times are refused because a negative quitAfter stands for running until closed.
      if (!value(v) || !ToDouble(v, o.quitAfter) || o.quitAfter < 0)
        return fail("--quit-after needs a number of seconds (0 or more)");
    } else if (a == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs SECONDS:FILE.png");
      const auto c = v.find(':');
      Screenshot s;
      // The first colon splits, so the file name may hold more of them: "2.5:a:b.png" is the file
      // "a:b.png" at 2.5 seconds. The last test refuses an empty file name.
      if (c == std::string::npos || !ToDouble(v.substr(0, c), s.at) || s.at < 0 || c + 1 >= v.size())
        return fail("--screenshot: '" + v + "' is not SECONDS:FILE.png");
      s.file = v.substr(c + 1);
      o.screenshots.push_back(s);
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file");
      o.record = v;
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return fail("--replay needs a file");
      o.replay = v;
    } else if (a == "--log-level") {
      mv::LogLevel l;
      if (!value(v) || !mv::Log::ParseLevel(v, l)) return fail("--log-level needs debug, info, warning, error or off");
      // ParseLevel serves only as a check here; the text itself is stored.
      o.logLevel = v;
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  if (!o.record.empty() && !o.replay.empty()) return fail("--record and --replay cannot be used together");
  if (o.monkey && o.autoplay) return fail("--monkey and --autoplay cannot be used together");
  if (o.monkey && !o.replay.empty()) return fail("--monkey and --replay cannot be used together");
  if (o.monkey && !o.record.empty()) return fail("--monkey needs no --record: the same --seed plays the same storm again");
  // The default is -1, so 0 or more shows that --quit-after was given.
  if (o.monkey && o.quitAfter >= 0) return fail("--monkey ends by itself; it cannot be used with --quit-after");
  return r;
}

}  // namespace medivane::app
