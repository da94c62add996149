// vornex-host: runs a TJS2 script with the plug-in linked, as the engine would.
#include <pthread.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/platform/dynamic_library.h"
#include "host/platform/process.h"
#include "host/runtime/engine.h"
#include "host/runtime/live_counts.h"
#include "host/runtime/narrow_text.h"
#include "host/runtime/plugin_loader.h"
#include "host/runtime/script_error.h"
#include "host/runtime/small_block_pool.h"
#include "host/script/error_site.h"
#include "host/script/interpreter.h"
#include "host/script/value_stack.h"

namespace {

// Exit statuses as the usage text lists them; a run with no script error and no leak found returns
// 0.
constexpr int kExitScriptError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitLeaks = 3;

// Built by concatenation because the default plug-in's file name differs between Windows and other
// systems.
const std::string kUsage =
    std::string(
        "usage: vornex-host [OPTIONS] SCRIPT    run the script file SCRIPT (- reads standard input)\n"
        "       vornex-host [OPTIONS] -e TEXT   run TEXT as a script\n"
        "  --plugin PATH            plug-in library to link (default: ") +
    host::platform::kDefaultPluginFileName +
    " beside vornex-host,\n"
    "                           else the installed one)\n" +
    "  --no-plugin              link no plug-in\n"
    "  --log FILE               write log lines (Debug.message, plug-in traces) to FILE, UTF-8;\n"
    "                           - is standard error (default: no log)\n"
    "  --narrow-codepage NAME   the host's narrow code page (default: CP932)\n"
    "  --random-bits HEX        32 hex digits returned by every TVPGetRandomBits128 call\n"
    "  --check-leaks            after unlink and teardown, fail if objects, strings or octets live on\n"
    "  --describe-options       print the plug-in's option description and exit\n"
    "  -name=value              an engine option, as System.getArgument and plug-ins read it\n"
    "  --help                   print this text and exit\n"
    "  --version                print the version and exit\n"
    "exit status: 0 success, 1 script error, 2 usage error, 3 leaks (with --check-leaks)\n";

// What names the script in error messages when it is no file.
constexpr const char* kCommandLineScriptName = "-e";
constexpr const char* kStdinScriptName = "<stdin>";

// Filled by parseArguments. An empty `script` means no script was named; "-e" and "-" are stored
// here like file names so that a second script is refused.
struct Options {
  std::string script;
  std::optional<std::string> scriptText;  // -e TEXT
  bool help = false;
  bool version = false;
  std::optional<std::string> pluginPath;
  bool noPlugin = false;
  std::optional<std::string> logFile;
  std::optional<std::string> narrowCodePage;
  std::optional<std::array<std::uint8_t, 16>> randomBits;
  bool checkLeaks = false;
  bool describeOptions = false;
  std::vector<std::string> engineOptions;
};

// Thrown by parseArguments and caught only in main, which turns it into exit status 2.
struct UsageError {
  std::string message;
};

int usageFailure(const std::string& message) {
  std::fprintf(stderr, "vornex-host: %s\nrun \"vornex-host --help\" for the options\n", message.c_str());
  return kExitUsage;
}

// Two hex digits make each byte, and the first pair is bits[0]; for example "1A..." gives bits[0]
// = 1 * 16 + 10 = 26. Either case of letter is accepted. A wrong length or any other character
// gives nothing, and the caller reports that as a usage error.
std::optional<std::array<std::uint8_t, 16>> parseRandomBits(const std::string& hex) {
  if (hex.size() != 32) return std::nullopt;
  std::array<std::uint8_t, 16> bits{};
  for (std::size_t i = 0; i < 16; ++i) {
    unsigned value = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      const char c = hex[2 * i + k];
      const int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    bits[i] = static_cast<std::uint8_t>(value);
  }
  return bits;
}

// Starts at index 1, so argv[0] is never taken for a script. Options may come in any order; the
// checks that combine them run only after the loop has seen every argument.
Options parseArguments(const std::vector<std::string>& argv) {
  const int argc = static_cast<int>(argv.size());
  Options options;
  // Steps `i` past the value it returns, so the loop does not read that value again as an
  // argument.
  auto valueOf = [&](int& i, const std::string& name) -> std::string {
    if (i + 1 >= argc) throw UsageError{name + " needs a value"};
    return argv[++i];
  };
  // The script is a file name, "-" for standard input, or "-e" with its text.
  auto setScript = [&options](const std::string& script) {
    if (!options.script.empty())
      throw UsageError{"only one script may be given (found \"" + options.script + "\" and \"" + script + "\")"};
    options.script = script;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help") {
      options.help = true;
      // Returns at once, so arguments after --help or --version are not checked. `--help --bogus`
      // prints the help text.
      return options;
    } else if (argument == "--version") {
      options.version = true;
      return options;
    } else if (argument == "-e") {
      options.scriptText = valueOf(i, argument);
      // Records "-e" as the script name, so a later file name or a second -e throws "only one
      // script may be given".
      setScript(argument);
    } else if (argument == "--plugin") {
      options.pluginPath = valueOf(i, argument);
      // A bare file name means the file here, not a search of the library path.
      if (options.pluginPath->find_first_of("/\\") == std::string::npos)
        options.pluginPath = "./" + *options.pluginPath;
    } else if (argument == "--no-plugin") {
      options.noPlugin = true;
    } else if (argument == "--log") {
      options.logFile = valueOf(i, argument);
    } else if (argument == "--narrow-codepage") {
      options.narrowCodePage = valueOf(i, argument);
    } else if (argument == "--random-bits") {
      const std::string hex = valueOf(i, argument);
      options.randomBits = parseRandomBits(hex);
      if (!options.randomBits) throw UsageError{"--random-bits needs exactly 32 hex digits, not \"" + hex + "\""};
    } else if (argument == "--check-leaks") {
      options.checkLeaks = true;
    } else if (argument == "--describe-options") {
      options.describeOptions = true;
    } else if (argument.starts_with("--")) {
      throw UsageError{"unknown option " + argument};
    } else if (argument.size() > 1 && argument[0] == '-') {
      options.engineOptions.push_back(argument);
    } else {
      setScript(argument);
    }
  }
  if (options.noPlugin && options.pluginPath) throw UsageError{"--plugin and --no-plugin exclude each other"};
  if (options.noPlugin && options.describeOptions) throw UsageError{"--describe-options needs a plug-in"};
  // --describe-options reads only the plug-in, so it alone may run without a script.
  if (options.script.empty() && !options.describeOptions) throw UsageError{"no script given"};
  return options;
}

// Picks the library beside the runner unless it is missing and the installed one exists. When
// neither exists, the beside path is returned, so the load error names the build-tree location.
std::string defaultPluginPath() {
  const std::filesystem::path executable = host::platform::executablePath();
  // Without a known executable path, the plug-in is looked for in the current directory.
  if (executable.empty()) return std::string("./") + host::platform::kDefaultPluginFileName;
  // Beside the runner in a build tree; where `cmake --install` puts it otherwise.
  std::error_code error;
  const std::filesystem::path beside = executable.parent_path() / host::platform::kDefaultPluginFileName;
  const std::filesystem::path installed =
      (executable.parent_path() / VORNEX_INSTALLED_PLUGIN_DIR / host::platform::kDefaultPluginFileName)
          .lexically_normal();
  return host::platform::pathToUtf8(
      std::filesystem::exists(beside, error) || !std::filesystem::exists(installed, error) ? beside : installed);
}

// The main script's directory with a trailing separator, as TVPGetAppPath answers it.
std::string appPathOf(const std::string& script) {
  std::error_code error;
  // For "-e" and "-" the "file" is a name under the current directory, so the app path becomes the
  // current directory.
  std::filesystem::path directory =
      std::filesystem::absolute(host::platform::pathFromUtf8(script), error).parent_path();
  if (error) directory = std::filesystem::current_path();
  std::string text = host::platform::pathToUtf8(directory);
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  // A path that already ends in the separator, such as the root "/", gets no second one.
  if (text.empty() || text.back() != separator) text += separator;
  return text;
}

void reportLiveValues(const host::LiveCounts& live) {
  std::fprintf(stderr, "vornex-host: left alive after teardown: %lld objects, %lld strings, %lld octets\n",
               static_cast<long long>(live.objects), static_cast<long long>(live.strings),
               static_cast<long long>(live.octets));
}

// Configures the engine from the options; an exit status after printing why it could not.
std::optional<int> configureEngine(const Options& options, std::FILE*& logFile) {
  host::Engine& engine = host::Engine::instance();
  // Engine options are applied in command-line order, before anything runs.
  for (const std::string& option : options.engineOptions) engine.parseOption(option);
  if (options.randomBits) engine.setFixedRandomBits(*options.randomBits);
  if (options.narrowCodePage) {
    try {
      host::setNarrowCodePage(*options.narrowCodePage);
    } catch (const host::ScriptError& error) {
      // An unknown code page name is the user's mistake, so it exits 2 like other usage errors.
      return usageFailure(error.what());
    }
  }
  if (!options.logFile) {
    // No log unless asked for, as the engine's log console stays hidden until opened.
    engine.setLogOutput(nullptr);
  } else {
    // "-" shares standard error instead of opening a file. Binary mode keeps UTF-8 bytes and
    // newlines as written.
    logFile = *options.logFile == "-" ? stderr : host::platform::openFile(*options.logFile, "wb");
    if (!logFile) {
      std::fprintf(stderr, "vornex-host: cannot write the log file \"%s\": %s\n", options.logFile->c_str(),
                   std::strerror(errno));
      return kExitScriptError;
    }
    engine.setLogOutput(logFile);
  }
  return std::nullopt;
}

// Runs on the calling thread and only opens the library. It never links the library or starts a
// script.
int describeOptions(const Options& options) {
  const std::unique_ptr<host::PluginLibrary> library =
      host::PluginLibrary::open(options.pluginPath.value_or(defaultPluginPath()));
  const tjs_char* description = library->optionDescription();
  // The description comes as tjs_char text and is written out as UTF-8.
  const std::string text = tTJSString(description).toUtf8();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

// Link, run, unlink, tear down. The exit status.
int runScript(const Options& options) {
  // `unlinked` stays true when unlinkAll is never reached by an exception, so only a real refusal
  // or failure is reported.
  int status = 0;
  bool unlinked = true;
  {
    host::script::Interpreter interpreter;
    // Set before the plug-in links and the script runs, and cleared again at teardown.
    host::Engine::instance().setAppPath(tTJSString::fromUtf8(appPathOf(options.script)));
    try {
      if (!options.noPlugin) host::PluginManager::instance().link(options.pluginPath.value_or(defaultPluginPath()));
      if (options.scriptText) {
        interpreter.runText(*options.scriptText, kCommandLineScriptName);
      } else if (options.script == "-") {
        // Reads all of standard input before running any of it.
        const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        interpreter.runText(text, kStdinScriptName);
      } else {
        interpreter.runFile(options.script);
      }
      host::Engine::instance().flushLog();
    } catch (const std::exception& error) {
      // Host errors, and anything else the runtime or a plug-in let escape (bad_alloc, ...).
      host::Engine::instance().flushLog();
      // Flushes the script's own output first, so it comes before the error message when both
      // streams go to one terminal.
      std::fflush(stdout);
      std::fprintf(stderr, "%s\n", host::script::describeCurrentError(error.what()).c_str());
      status = kExitScriptError;
    }
    // Error sites left by the run are forgotten after each phase that may record one: the run, the
    // unlinking and the teardown.
    host::script::forgetErrorSite();
    try {
      // Runs even after a script error, so a plug-in is always given the chance to unlink.
      unlinked = host::PluginManager::instance().unlinkAll();
    } catch (const host::ScriptError& error) {
      std::fprintf(stderr, "vornex-host: unlinking failed: %s\n", error.what());
      unlinked = false;
      // A script error already recorded keeps its status; an unlink failure only turns success
      // into 1.
      if (status == 0) status = kExitScriptError;
    }
    host::script::forgetErrorSite();
    host::Engine& engine = host::Engine::instance();
    engine.shutdown();
    host::script::forgetErrorSite();  // finalizers run by the teardown may have failed
    // The engine's own texts are no script's leak.
    engine.setAppPath(tTJSString());
    engine.clearOptions();
  }
  if (!unlinked) std::fprintf(stderr, "vornex-host: a plug-in refused to unlink: scripts still hold its objects\n");
  // Leaks are counted only after a successful run, since an aborted script can leave values behind
  // for reasons of its own.
  if (options.checkLeaks && status == 0) {
    const host::LiveCounts live = host::liveCounts();
    const bool leaked = live.objects != 0 || live.strings != 0 || live.octets != 0;
    // A plug-in that refused to unlink still holds what it made while linked (its prepared
    // strings): not a leak to count, and the refusal fails the run by itself.
    if (leaked && unlinked) reportLiveValues(live);
    // A refusal to unlink gives exit status 3 here even when nothing counted as leaked.
    if (leaked || !unlinked) status = kExitLeaks;
  }
  return status;
}

// Runs `work` on a thread of its own with a large stack: scripts may recurse deeply (sanitizer
// builds use several times the stack per call), and the interpreter's stack guard measures
// against the bounds of the thread it runs on.
int runOnScriptThread(const std::function<int()>& work) {
  // 64 MiB, that is 64 << 20 bytes.
  constexpr std::size_t kScriptStackBytes = std::size_t{64} << 20;
  // Lives on the caller's stack, which is valid for the whole run because pthread_join waits for
  // the thread to end. It holds `work` by reference and carries the status back.
  struct Job {
    const std::function<int()>& work;
    int status = 0;
  } job{work};
  // Has no captures, so it converts to the plain function pointer that pthread_create takes.
  auto body = [](void* argument) -> void* {
    auto& running = *static_cast<Job*>(argument);
    // Catches here because an exception leaving a thread's start function ends the whole process.
    try {
      running.status = running.work();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "vornex-host: %s\n", error.what());
      running.status = kExitScriptError;
    }
    // This thread's script state goes before the thread does (see ValueStack::releaseCurrent).
    host::script::ValueStack::releaseCurrent();
    host::releaseThreadSmallBlocks();
    return nullptr;
  };
  pthread_attr_t attributes;
  pthread_t thread;
  // The steps short-circuit: the thread is created only if the attributes were set up and the
  // stack size was accepted.
  const bool started = pthread_attr_init(&attributes) == 0 &&
                       pthread_attr_setstacksize(&attributes, kScriptStackBytes) == 0 &&
                       pthread_create(&thread, &attributes, body, &job) == 0;
  pthread_attr_destroy(&attributes);
  // If the thread cannot be made, the work still runs on the calling thread, with that thread's
  // stack size. Exceptions from this call are not caught in this function.
  if (!started) return work();
  pthread_join(thread, nullptr);
  return job.status;
}

}  // namespace

int main(int argc, char** argv) {
  // Runs before any output, so every write that follows goes out as exact bytes.
  host::platform::useBinaryStandardStreams();
  Options options;
  try {
    options = parseArguments(host::platform::argumentsUtf8(argc, argv));
  } catch (const UsageError& error) {
    return usageFailure(error.message);
  }
  if (options.help) {
    std::fputs(kUsage.c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("vornex-host %s\n", VORNEX_VERSION);
    return 0;
  }
  std::FILE* logFile = nullptr;
  int status = 0;
  // The engine is configured before describing or running, so --log and engine options take effect
  // in both.
  if (const std::optional<int> failure = configureEngine(options, logFile)) return *failure;
  try {
    status = options.describeOptions ? describeOptions(options)
                                     : runOnScriptThread([&options] { return runScript(options); });
  } catch (const host::ScriptError& error) {
    std::fprintf(stderr, "vornex-host: %s\n", error.what());
    status = kExitScriptError;
  }
  std::fflush(stdout);
  if (logFile) {
    // The engine is detached from the log first, so it never writes to a closed file. Standard
    // error is left open.
    host::Engine::instance().setLogOutput(nullptr);
    if (logFile != stderr) std::fclose(logFile);
  }
  return status;
}
