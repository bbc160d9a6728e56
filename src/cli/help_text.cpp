// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/help_text.h"

#include <algorithm>

namespace tidemark::cli {

namespace {

// Builds the help texts from one table that holds a row per command, in the order in which the
// commands are shown. commandNames copies the names out of it, commandHelp lays out the one row
// asked for, and usageText turns the rows into the list of commands and adds fixed text on the
// general options. A new row therefore shows up in all three without further changes, while
// running the command is decided elsewhere. The table is built on first use and not changed
// afterwards, so the functions can be called in any order.
struct CommandHelp {
  // Matched exactly against what was asked for, so it is written as typed. Keep it to eight
  // letters at most: usageText pads names to nine columns, and a ninth letter would leave no gap
  // before the summary.
  const char* name;
  // Starts after 11 columns, two of indent and nine for the name, which leaves 69 of the 80. It
  // has no line break of its own, as usageText adds one.
  const char* summary;  // the line in the list of commands
  // The synopsis, an empty line, then what the command does, ending in a line break. commandHelp
  // puts "Usage: " before it, so the first line has only 73 columns; the synopsis of list fills
  // exactly that many.
  const char* usage;
  // One option or operand per entry, each line indented and ended by a line break, because
  // commandHelp appends the --help line directly after the last one. That line is common to every
  // command and is left out here.
  const char* options;
  // A single command line without indent or line break; commandHelp adds both.
  const char* example;
};

// Every line within 80 columns, as a terminal shows them unwrapped.
const std::vector<CommandHelp>& commands() {
  // Static, so that the rows are built once and every call hands out the same vector; commandHelp
  // relies on this when it compares an iterator from one call with the end from another. The
  // fields point to string literals, which live as long as the program. None may be null, since
  // they are all turned into or added to strings.
  static const std::vector<CommandHelp> table = {
      {"list", "the categories of the catalogue, with the ids clean takes",
       "tidemark-cli list [--home DIR] [--layout macos|linux] [--rules FILE] [-j]\n"
       "\n"
       "Lists the categories of the catalogue with the ids clean --category takes,\n"
       "their risk (safe items start selected) and what cleaning does with them.\n",
       "  --home DIR            the home whose catalogue (default: yours)\n"
       "  --layout macos|linux  whose catalogue (default: linux)\n"
       "  --rules FILE          another catalogue (default: the layout's shipped one)\n"
       "  -j, --json            machine output (JSON) instead of text\n",
       "tidemark-cli list --layout macos"},
      {"scan", "scans the home and shows what each category found",
       "tidemark-cli scan [--home DIR] [--layout macos|linux] [--rules FILE]\n"
       "                  [--full-disk-access yes|no] [-v] [-j]\n"
       "\n"
       "Scans the home and shows what each category found; * marks the categories\n"
       "whose items start selected. Nothing is changed.\n",
       "  --home DIR                the home folder to work on (default: yours)\n"
       "  --layout macos|linux      the home's layout (default: linux)\n"
       "  --rules FILE              another catalogue (default: the layout's)\n"
       "  --full-disk-access yes|no take Full Disk Access as granted or not\n"
       "                            (default: probed)\n"
       "  -v, --items               list every item found below its category\n"
       "  -j, --json                machine output (JSON) instead of text\n",
       "tidemark-cli scan -v"},
      {"inspect", "what removing apps, files or folders would take with it",
       "tidemark-cli inspect [--home DIR] [--layout macos|linux]\n"
       "                     [--full-disk-access yes|no] [-j] PATH...\n"
       "\n"
       "Shows what removing these apps, files or folders would take with it, and\n"
       "what is refused. Nothing is changed.\n",
       "  --home DIR                the home folder to work on (default: yours)\n"
       "  --layout macos|linux      the home's layout (default: linux)\n"
       "  --full-disk-access yes|no take Full Disk Access as granted or not\n"
       "  -j, --json                machine output (JSON) instead of text\n",
       "tidemark-cli inspect ~/.local/share/applications/editor.desktop"},
      {"remove", "removes apps, files or folders with what they left behind",
       "tidemark-cli remove [--home DIR] [--layout macos|linux]\n"
       "                    [--full-disk-access yes|no] [--include PATH ...]\n"
       "                    [--exclude PATH ...] [--quit-apps] [-y] [-j] PATH...\n"
       "\n"
       "Shows inspect's review; with --yes moves the ticked items to the Trash as a\n"
       "cleanup that restore puts back, once the apps among them have quit.\n",
       "  --home DIR                the home folder to work on (default: yours)\n"
       "  --layout macos|linux      the home's layout (default: linux)\n"
       "  --full-disk-access yes|no take Full Disk Access as granted or not\n"
       "  --include PATH            tick an item of the review that starts unticked\n"
       "  --exclude PATH            untick the items at, inside or around PATH\n"
       "  --quit-apps               quit the apps being removed that run, then go on\n"
       "  -y, --yes                 really remove; without it nothing is changed\n"
       "  -j, --json                machine output (JSON) instead of text\n",
       "tidemark-cli remove ~/Applications/Editor.AppImage --yes"},
      {"clean", "shows what cleaning would remove; with --yes cleans",
       "tidemark-cli clean [--home DIR] [--layout macos|linux] [--rules FILE]\n"
       "                   (--recommended | --category ID ...) [--exclude PATH ...]\n"
       "                   [-y] [-j]\n"
       "\n"
       "Shows what cleaning would remove; with --yes moves it to the Trash (the\n"
       "Trash category's items are deleted for good) and records the cleanup.\n",
       "  --home DIR            the home folder to work on (default: yours)\n"
       "  --layout macos|linux  the home's layout (default: linux)\n"
       "  --rules FILE          another catalogue (default: the layout's)\n"
       "  --recommended         the recommended items of every category\n"
       "  --category ID         every item of this category (tidemark-cli list\n"
       "                        shows the ids); may be repeated\n"
       "  --exclude PATH        leave out the items at, inside or around PATH\n"
       "  -y, --yes             really clean; without it nothing is changed\n"
       "  -j, --json            machine output (JSON) instead of text\n",
       "tidemark-cli clean --category thumbnails --yes"},
      {"trash", "what Tidemark's cleanups moved to the Trash; --remove deletes it",
       "tidemark-cli trash [--home DIR] [--layout macos|linux] [--history FILE]\n"
       "                   [--cleanup ID] [--remove [-y]] [-j] [PATH...]\n"
       "\n"
       "Lists what Tidemark's cleanups moved to the Trash, by cleanup (not the rest\n"
       "of the Trash); --remove shows what it would delete for good, with --yes\n"
       "deletes exactly that.\n",
       "  --home DIR            the home folder to work on (default: yours)\n"
       "  --layout macos|linux  the home's layout (default: linux)\n"
       "  --history FILE        the cleanups of this history instead of the home's\n"
       "  --cleanup ID          the cleanup with this id, as trash lists it\n"
       "  --remove              delete the items listed from the Trash for good\n"
       "  -y, --yes             with --remove: really delete\n"
       "  -j, --json            machine output (JSON) instead of text\n"
       "  PATH                  an item, by its original place or place in the Trash\n",
       "tidemark-cli trash --cleanup 3 --remove --yes"},
      {"restore", "puts back what a cleanup moved to the Trash",
       "tidemark-cli restore [--home DIR] [--layout macos|linux] [--history FILE]\n"
       "                     [--cleanup ID] [-j] [PATH...]\n"
       "\n"
       "Puts back the items of the newest cleanup, of cleanup ID, or the items\n"
       "named, that are still in the Trash; never over something in their place.\n",
       "  --home DIR            the home folder to work on (default: yours)\n"
       "  --layout macos|linux  the home's layout (default: linux)\n"
       "  --history FILE        the cleanups of this history instead of the home's\n"
       "  --cleanup ID          the cleanup with this id, as trash lists it\n"
       "  -j, --json            machine output (JSON) instead of text\n"
       "  PATH                  an item, by its original place or place in the Trash\n",
       "tidemark-cli restore --cleanup 3"},
  };
  return table;
}

}  // namespace

// Gives the rows' names in table order, then help, as strings the caller owns.
std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const auto& command : commands()) names.emplace_back(command.name);
  // This one has no row: usageText does not list it among the commands, and commandHelp returns an
  // empty text for it.
  names.emplace_back("help");
  return names;
}

// Looks the command up in the table and joins its fields with the headings they all share. An
// empty name matches no row; main prints usageText in that case instead of asking here.
std::string commandHelp(const std::string& command) {
  // One side is a std::string, so == compares the letters and not the pointers. Case counts:
  // "Scan" does not find scan. The iterator stays valid after this line because commands() returns
  // a reference and not a temporary vector.
  const auto found = std::ranges::find_if(commands(), [&](const CommandHelp& c) { return c.name == command; });
  // The empty text is the only sign of an unknown command, as every row gives a text with at least
  // the headings.
  if (found == commands().end()) return {};
  // Begins with a std::string because two plain literals or char pointers can't be joined with +.
  // The usage already ends its last line, so the line break before "Options:" makes an empty line.
  return std::string("Usage: ") + found->usage + "\nOptions:\n" + found->options +
         "  -h, --help            this text\n\nExample:\n  " + found->example + "\n";
}

// Puts the heading first, then a line per row of the table, then the part that holds for all
// commands.
std::string usageText() {
  std::string text = "Usage: tidemark-cli COMMAND [OPTIONS]\n\nCommands:\n";
  for (const auto& command : commands()) {
    // Pads each name to nine columns so that the summaries line up: scan gets five spaces, restore
    // two. The size is unsigned, so a name of more than nine letters would not give a negative
    // count but a huge one, and building the string would throw.
    text += "  " + std::string(command.name) + std::string(9 - std::string_view(command.name).size(), ' ') +
            command.summary + "\n";
  }
  // Written by hand and not drawn from the table. Options such as --home, --layout, --json and
  // --yes are described both here and in the rows, so a change to one of them has to be made in
  // both places.
  return text +
         "\n"
         "\"tidemark-cli COMMAND --help\" shows a command's options and an example.\n"
         "\n"
         "Options:\n"
         "  -j, --json                 machine output (JSON) instead of text\n"
         "  -y, --yes                  really clean, remove or delete; without it\n"
         "                             nothing is changed\n"
         "  --home DIR                 the home folder to work on (default: yours)\n"
         "  --layout macos|linux       the home's layout (default: linux, whatever\n"
         "                             the home holds)\n"
         "  -h, --help                 this text\n"
         "  --version                  the version of tidemark-cli\n"
         "Options may come before the command too; -v, -j and -y combine (-vj); \"--\"\n"
         "ends the options. A cleanup, removal, restore or removal from the Trash acts\n"
         "only on a home of your own.\n"
         "\n"
         "Sizes are the space files take on disk (allocated blocks), in decimal units:\n"
         "1 KB = 1000 bytes, 1 MB = 1000 KB.\n";
}

}  // namespace tidemark::cli
