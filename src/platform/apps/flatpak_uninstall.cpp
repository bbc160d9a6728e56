// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/flatpak_uninstall.h"

#include <cstdlib>

#include "platform/process/process.h"
#include "platform/process/program_path.h"

namespace tidemark {

namespace {

constexpr std::size_t kMaxIdLength = 255;

// Plain ranges instead of isalpha keep the answer independent of the process's locale.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool isIdPart(std::string_view part, bool last) {
  if (part.empty() || isAsciiDigit(part.front())) return false;
  for (const char c : part) {
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_' && !(last && c == '-')) return false;
  }
  // A leading "-" would read as an option.
  return part.front() != '-';
}

// The last lines flatpak wrote, enough to say why it failed.
std::string failureText(const ProcessOutput& output) {
  // Standard output is used only when standard error is empty. The status line below covers a
  // silent failure, so the message is never empty.
  std::string text = output.standardError.empty() ? output.standardOutput : output.standardError;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text.empty()) text = "flatpak ended with status " + std::to_string(output.exitStatus);
  return text;
}

}  // namespace

bool isFlatpakId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  int parts = 0;
  // Each turn checks the part before the first dot and cuts it off. "org.gnome.Gedit" takes three
  // turns and passes; "org.gnome." leaves an empty last part and is refused; "org.gnome" has valid
  // parts but only two of them.
  while (true) {
    const std::size_t dot = id.find('.');
    const bool last = dot == std::string_view::npos;
    if (!isIdPart(id.substr(0, dot), last)) return false;
    ++parts;
    if (last) break;
    id.remove_prefix(dot + 1);
  }
  return parts >= 3;
}

FlatpakCommand::FlatpakCommand(std::string searchPath) : searchPath_(std::move(searchPath)) {}

FlatpakCommand FlatpakCommand::fromEnvironment() {
  const char* path = std::getenv("PATH");
  // The fallback is for an unset PATH only; one that is set but empty is passed on as it is.
  return FlatpakCommand(path ? path : "/usr/local/bin:/usr/bin:/bin");
}

FlatpakUninstall FlatpakCommand::uninstall(const std::string& id, const std::string& name) const {
  // Starts out as failed, so each early return needs only its message.
  FlatpakUninstall outcome{id, name, false, {}};
  // Must come before the run: `id` becomes an argument of flatpak, and this check keeps it from
  // being taken for an option.
  if (!isFlatpakId(id)) {
    outcome.message = "not a Flatpak application id";
    return outcome;
  }
  const auto flatpak = findProgram("flatpak", searchPath_);
  if (!flatpak) {
    outcome.message = "the flatpak program was not found";
    return outcome;
  }
  const ProcessResult run = runProcess(*flatpak, {"uninstall", "--user", "--noninteractive", id}, "");
  // The launch is tested first, since an exit status means something only for a process that ran.
  if (!run.launched()) {
    outcome.message = "flatpak could not be started: " + run.launchError.message();
  } else if (run.output.exitStatus != 0) {
    outcome.message = failureText(run.output);
  } else {
    outcome.succeeded = true;
  }
  return outcome;
}

}  // namespace tidemark
