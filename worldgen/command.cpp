/*
 * Reads the command line and carries out the making or resetting of a universe. parseCommandLine
 * fills the Options that runWorldgen works from. runWorldgen takes the lock, finishes any
 * interrupted reset, builds the universe in memory, then stages, commits and installs it, in that
 * order. A failure before the commit discards the staged files; after the commit they are kept, so
 * that a later start can complete the move.
 */
#include "worldgen/command.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "platform/env.h"
#include "platform/stale_files.h"
#include "platform/visit_lock.h"
#include "worldgen/generator.h"
#include "worldgen/reset.h"
#include "worldgen/universe_files.h"

namespace vt::worldgen {

namespace {

// The whole text must be a decimal number that fits 64 bits. "12x" fails because parsing stops
// before the end, and a sign or a leading space fails too. The target may be written even on
// failure, so callers pass a local variable.
bool parseSeed(std::string_view text, uint64_t* seed) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *seed);
  return ec == std::errc() && end == text.data() + text.size();
}

// For messages only. If the absolute path cannot be found, the directory is shown as configured.
// Trailing slashes go, but a lone "/" stays.
std::string directoryShown() {
  std::error_code ec;
  auto p = std::filesystem::absolute(env().gameDir(), ec);
  std::string shown = ec ? env().gameDir() : p.lexically_normal().string();
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

// Pads to two digits and keeps the last two: 3 gives "03" and 2031 gives "31".
std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

// Denied access and missing paths or files count as being unable to create; every other failure is
// an I/O error.
int exitCodeFor(const Status& s) {
  switch (s.code) {
    case kAccessDenied:
    case kPathNotFound:
    case kFileNotFound:
      return kExitCantCreate;
    default:
      return kExitIoError;
  }
}

}  // namespace

// The environment variable is read first, so --seed overrides it and the last --seed wins. A
// malformed variable is an error even when --seed is given. On failure the options may be partly
// filled and error holds the message.
bool parseCommandLine(const std::vector<std::string>& args, const char* seedVariable, Options* options,
                      std::string* error) {
  *options = Options{};
  if (seedVariable && *seedVariable) {
    uint64_t seed;
    if (!parseSeed(seedVariable, &seed)) {
      *error = std::string(kSeedVariable) + " must be a whole number, not \"" + seedVariable + "\".";
      return false;
    }
    options->seed = seed;
  }
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // After the first "--" every word belongs to the name, even one that looks like an option.
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (a == "--help" || a == "-h")) {
      options->help = true;
    } else if (!optionsEnded && (a == "--seed" || a.rfind("--seed=", 0) == 0)) {
      std::string value;
      if (a == "--seed") {
        if (i + 1 >= args.size()) {
          *error = "--seed needs a number.";
          return false;
        }
        // Steps past the value so that the loop does not take it for part of the name.
        value = args[++i];
      } else {
        // Drops the seven characters of "--seed=", so "--seed=77" leaves "77". Nothing after the
        // sign leaves an empty text, which parseSeed refuses.
        value = a.substr(7);
      }
      uint64_t seed;
      if (!parseSeed(value, &seed)) {
        *error = "--seed must be a whole number, not \"" + value + "\".";
        return false;
      }
      options->seed = seed;
    } else if (!optionsEnded && a.size() > 2 && a.rfind("--", 0) == 0) {
      *error = "Unknown option " + a + ".";
      return false;
    } else if (!a.empty()) {
      // A word with a single dash, such as "-x", also ends up here and becomes part of the name,
      // apart from -h.
      words.push_back(a);
    }
  }
  std::string name;
  // Joins the words with one space, so an unquoted name of two words gives the same result as a
  // quoted one.
  for (const std::string& w : words) name += (name.empty() ? "" : " ") + w;
  // Unsigned, so that bytes above 127, as in UTF-8 letters, are not taken for negative values
  // below 32. The length limit that follows counts bytes.
  for (unsigned char c : name) {
    if (c < 32 || c == 127) {
      *error = "The sysop's name holds a control character.";
      return false;
    }
  }
  if (name.size() > kSysopNameMax) {
    *error = "The sysop's name is " + std::to_string(name.size()) + " characters long; at most " +
             std::to_string(kSysopNameMax) + " are allowed.";
    return false;
  }
  options->sysopName = name;
  return true;
}

std::string usageText() {
  return "Usage: Worldgen [--seed N] [sysop name]\n"
         "Makes a new universe in the current directory. Run on a directory that holds a game, it resets\n"
         "the game: players, alliances, messages, news, the recent-death file and the shipyard list are\n"
         "cleared; the hall of fame, node configurations and shipped files stay.\n"
         "The seed (or the environment variable VT4471_SEED) makes the same universe again.\n";
}

// Progress goes to out and failures to err; the result is the exit code. The help flag is not
// looked at here, so the caller must deal with it first.
int runWorldgen(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string dir = directoryShown();
  // Declared at function level so that the lock object lives until the last file is in place.
  VisitLock lock;
  VisitLockHolder holder = VisitLockHolder::None;
  // Nothing is cleaned up or written before this succeeds. The holder tells a game in use from
  // another Worldgen; if it names neither, the failure is reported as a directory that cannot be
  // written.
  if (Status s = tryHoldUniverseLock(&lock, &holder); !s) {
    if (holder == VisitLockHolder::Visits) {
      err << "Worldgen: the game in " << dir << " is in use: a node is playing or VtEvent is running.\n"
          << "The universe was not reset. Try again when everybody has left.\n";
      return kExitInUse;
    }
    if (holder == VisitLockHolder::Worldgen) {
      err << "Worldgen: another Worldgen is making a universe in " << dir << " right now.\n";
      return kExitInUse;
    }
    err << "Worldgen: cannot write in the game directory " << dir << " (" << s.text() << ").\n"
        << "Nothing was changed.\n";
    return exitCodeFor(s);
  }

  removeStaleTempFiles();
  // A reset that was interrupted after its universe was complete is finished first.
  if (Status s = finishInterruptedReset(); !s) {
    err << "Worldgen: could not finish the interrupted reset in " << dir << " (" << s.text() << ").\n";
    return exitCodeFor(s);
  }

  // A given seed of 0 counts as given, since only its presence is tested. Otherwise two draws
  // below 2^31 are combined, the first moved up 31 bits so that they do not overlap, for a seed of
  // up to 62 bits.
  uint64_t seed = options.seed ? *options.seed
                               : (static_cast<uint64_t>(env().random(0x80000000u)) << 31) ^ env().random(0x80000000u);
  // Must come before generateUniverse so that its draws follow from the seed. The seed is printed
  // and put into the universe's description, so even a random universe can be made again.
  env().seedRandom(seed);
  WallTime t = env().now();
  std::string date = twoDigits(t.month) + "/" + twoDigits(t.day) + "/" + twoDigits(t.year);
  std::string who = options.sysopName.empty() ? "the sysop" : options.sysopName;
  out << "Worldgen: making a new universe for " << who << " in " << dir << " (seed " << seed << ")\n";
  out << "Stocking galaxies " << std::flush;
  Universe u = generateUniverse("Vantra 4471 universe made " + date + " for " + who + ", seed " +
                                    std::to_string(seed),
                                [&](int g) {
                                  if (g % 10 == 0) out << '.' << std::flush;
                                });
  out << " done\nWriting files... " << std::flush;

  // Checked before staging, while stopping still costs nothing but the generated universe in
  // memory.
  if (Status s = checkUniverseTargets(); !s) {
    out << "\n";
    err << "Worldgen: " << s.file << " in " << dir << " is a directory, not a file; move it away first.\n"
        << "Nothing was changed.\n";
    return kExitCantCreate;
  }
  // Writes the new universe to the staging directory, away from the old game's files, so a failure
  // here only needs the staging removed.
  if (Status s = stageUniverse(u); !s) {
    removeStaging();
    out << "\n";
    err << "Worldgen: could not write the new universe (" << s.text() << ").\n"
        << "The game in " << dir << " was left as it was.\n";
    return exitCodeFor(s);
  }
  if (Status s = commitStaging(); !s) {
    removeStaging();
    out << "\n";
    err << "Worldgen: could not write the new universe (" << s.text() << ").\n"
        << "The game in " << dir << " was left as it was.\n";
    return exitCodeFor(s);
  }
  // From here on the old game goes. Should this stop halfway, the staged universe stays committed and
  // the next start of Worldgen or of a door finishes moving it in.
  if (Status s = installUniverse(); !s) {
    out << "\n";
    err << "Worldgen: the reset stopped halfway (" << s.text() << ").\n"
        << "The new universe waits in " << kStagingDir << "; the next start of Worldgen or of the game\n"
        << "finishes the reset, and the game stays closed until then.\n";
    return exitCodeFor(s);
  }
  out << "done\n";
  out << "Universe ready: " << kGalaxies << " galaxies, " << u.count(ObjectKind::Ship) << " ships, "
      << u.count(ObjectKind::Port) << " ports, " << u.count(ObjectKind::Starbase) << " starbases, "
      << u.count(ObjectKind::Planet) << " planets, " << u.count(ObjectKind::Mine) << " mines, "
      << u.count(ObjectKind::Probe) << " probes, " << u.count(ObjectKind::Seeker) << " seekers, "
      << u.blackHoles << " black holes.\n";
  return kExitOk;
}

}  // namespace vt::worldgen
