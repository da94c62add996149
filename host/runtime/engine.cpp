// The engine's services: global object, log, options, application path, random bits.
#include "host/runtime/engine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "host/runtime/builtin_classes.h"
#include "host/runtime/plugin_loader.h"
#include "host/runtime/script_error.h"

namespace host {

// Function-local static: built on first use, one engine for the whole process.
Engine& Engine::instance() {
  static Engine engine;
  return engine;
}

void Engine::setGlobalObject(iTJSDispatch2* global) { global_ = ObjectRef<iTJSDispatch2>::share(global); }

void Engine::setLogSink(std::function<void(const tTJSString&)> sink) { logSink_ = std::move(sink); }

// A sink, when set, takes every line; the buffered writer is used only when there is none.
void Engine::log(const tTJSString& line) {
  if (logSink_) {
    logSink_(line);
    return;
  }
  logWriter_.write(line.view());
}

// Linear search keeps insertion order; setting a name again replaces its value in place, e.g.
// "-a"="1" then "-a"="2" leaves one entry "-a" → "2".
void Engine::setOption(const tTJSString& name, const tTJSString& value) {
  for (auto& [existing, stored] : options_) {
    if (existing == name) {
      stored = value;
      return;
    }
  }
  options_.emplace_back(name, value);
}

bool Engine::parseOption(const std::string& argument) {
  // Rejects "", "-" and anything starting with "--"; "-x" is an option, "--x" is not.
  if (argument.size() < 2 || argument[0] != '-' || argument[1] == '-') return false;
  std::size_t equals = argument.find('=');
  if (equals == std::string::npos) {
    setOption(tTJSString::fromUtf8(argument), tTJSString());
  } else {
    // Splits at the first '=': "-k=a=b" gives name "-k" and value "a=b".
    setOption(tTJSString::fromUtf8(argument.substr(0, equals)), tTJSString::fromUtf8(argument.substr(equals + 1)));
  }
  return true;
}

std::optional<tTJSString> Engine::option(const tTJSString& name) const {
  for (const auto& [existing, value] : options_)
    if (existing == name) return value;
  return std::nullopt;
}

void Engine::setAppPath(const tTJSString& path) {
  // Ends with a separator: '/', or the system's own ('\\' on Windows).
  const bool ended = path.IsEmpty() || path.view().back() == u'/' ||
                     path.view().back() == static_cast<tjs_char>(std::filesystem::path::preferred_separator);
  // "dir" becomes "dir/"; "dir/" is kept; an empty path stays empty rather than becoming "/".
  appPath_ = ended ? path : path + tTJSString(u"/");
}

void Engine::randomBits128(void* sixteenBytes) {
  // Counted before the bits are produced, so fixed-bit calls are counted too.
  ++randomBitsRequests_;
  std::array<std::uint8_t, 16> bits{};
  if (fixedRandomBits_) {
    bits = *fixedRandomBits_;
  } else {
    std::random_device device;
    for (std::size_t i = 0; i < bits.size(); i += 4) {
      // Four 32-bit words from random_device, each stored low byte first.
      std::uint32_t word = device();
      for (std::size_t k = 0; k < 4; ++k) bits[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
  }
  // The caller must supply at least 16 writable bytes.
  std::copy(bits.begin(), bits.end(), static_cast<std::uint8_t*>(sixteenBytes));
}

ScriptExecutor& Engine::scriptExecutor() const {
  if (!executor_) throwError(tTJSString(u"no script executor is available"));
  return *executor_;
}

void Engine::shutdown() {
  // Moved out first so that globalObject() already answers null while the global's finalizers run.
  ObjectRef<iTJSDispatch2> global = std::move(global_);
  if (global) global->invalidate(0, nullptr, nullptr, global.get());
  global.reset();
  // The built-in classes go after the global object, then the libraries whose code those objects
  // may have used.
  releaseBuiltinClasses();
  PluginManager::instance().closeUnlinked();
}

namespace {

// Only "%1" and "%2" are placeholders; "%3" or "%%" are copied as plain text.
bool isPlaceholder(const tjs_char* at) { return at[0] == u'%' && (at[1] == u'1' || at[1] == u'2'); }

}  // namespace

tTJSString formatMessage(const tjs_char* format, const tTJSString& p1, const tTJSString& p2) {
  // Every trace line of every plug-in call passes here. Two passes over the format, measuring
  // and then writing straight into the new string's own block: nothing else is allocated.
  if (!format) return tTJSString();
  auto parameter = [&](const tjs_char* at) -> const tTJSString& { return at[1] == u'1' ? p1 : p2; };
  std::size_t length = 0;
  for (const tjs_char* at = format; *at; ++at) {
    if (isPlaceholder(at)) {
      // `at++` also steps over the digit; e.g. "%1!" with p1 = "ab" measures 3.
      length += static_cast<std::size_t>(parameter(at++).length());
    } else {
      ++length;
    }
  }
  tTJSString text;
  // An empty result allocates nothing.
  if (length == 0) return text;
  tjs_char* out = text.AllocBuffer(static_cast<tjs_uint>(length));
  for (const tjs_char* at = format; *at; ++at) {
    if (isPlaceholder(at)) {
      // Fills exactly the `length` characters measured in the first pass.
      const std::u16string_view value = parameter(at++).view();
      out = std::copy(value.begin(), value.end(), out);
    } else {
      *out++ = *at;
    }
  }
  return text;
}

}  // namespace host
