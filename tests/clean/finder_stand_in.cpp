// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder_stand_in.h"

#include <sys/stat.h>

namespace tidemark::test {

namespace fs = std::filesystem;

// Writes a shell script into a temporary folder and reads back the files its runs leave there.
// Each run overwrites stdin but appends to args; the static functions only return text to pass as
// `body`. dir_ must stay declared before program_, whose path is built from it.
FinderStandIn::FinderStandIn(const fs::path& home, const std::string& body) : program_(dir_ / "osascript") {
  writeText(program_,
            "#!/bin/sh\n"
            "TRASH='" +
                (home / ".Trash").string() +
                "'\n"
                "cat > '" +
                (dir_ / "stdin").string() +
                "'\n"
                "printf '%s\\n' \"$@\" >> '" +
                (dir_ / "args").string() +
                "'\n"
                "[ \"$1\" = - ] && shift\n" +
                body + "\n");
  ::chmod(program_.c_str(), 0755);
}

// The script's redirection creates args even when a run gets no arguments.
bool FinderStandIn::wasRun() const { return fs::exists(dir_ / "args"); }
std::string FinderStandIn::receivedScript() const { return readText(dir_ / "stdin"); }
std::string FinderStandIn::receivedArguments() const { return readText(dir_ / "args"); }

std::string FinderStandIn::trashAndPrint() {
  // A failed mv ends the run with status 1, after the paths of earlier items were printed.
  return "mkdir -p \"$TRASH\"\n"
         "for p in \"$@\"; do\n"
         "  t=\"$TRASH/$(basename \"$p\")\"\n"
         "  mv \"$p\" \"$t\" || exit 1\n"
         "  if [ -d \"$t\" ]; then printf '%s/\\n' \"$t\"; else printf '%s\\n' \"$t\"; fi\n"
         "done";
}

std::string FinderStandIn::trashSilently() {
  return "mkdir -p \"$TRASH\"\n"
         "for p in \"$@\"; do mv \"$p\" \"$TRASH/\" || exit 1; done";
}

std::string FinderStandIn::fail(const std::string& errorText) {
  // errorText lands between single quotes in the script, so it must not contain one.
  return "printf '%s\\n' '" + errorText + "' >&2\nexit 1";
}

}  // namespace tidemark::test
