// The error-site record: one exception at a time, matched by identity.
#include "host/script/error_site.h"

#include <exception>

namespace host::script {
namespace {

// Holds a single record: a newer exception replaces it, and the stored pointer keeps its exception
// alive until the record is replaced or forgotten.
struct Record {
  std::exception_ptr exception;
  ErrorSite site;
};

Record& record() {
  static Record instance;
  return instance;
}

}  // namespace

void noteErrorSite(const std::shared_ptr<const std::string>& fileName, SourcePosition position) {
  std::exception_ptr current = std::current_exception();
  // When the record already holds the exception being handled, as when `throw;` carries it past an
  // outer statement, the first site recorded, the innermost one, is kept.
  if (record().exception == current) return;
  record() = Record{std::move(current), ErrorSite{fileName, position}};
}

std::optional<ErrorSite> currentErrorSite() {
  // An empty record never matches, even outside any handler.
  if (!record().exception || record().exception != std::current_exception()) return std::nullopt;
  return record().site;
}

void forgetErrorSite() { record() = Record{}; }

std::string describeCurrentError(const std::string& message) {
  const std::optional<ErrorSite> site = currentErrorSite();
  if (!site || !site->fileName) return message;
  return *site->fileName + ":" + std::to_string(site->position.line) + ":" + std::to_string(site->position.column) +
         ": " + message;
}

}  // namespace host::script
