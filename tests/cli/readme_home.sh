#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the small home the README's examples run on (tests/cli/readme_examples_test.cpp):
# an installed chat app with what it keeps in ~/Library, the leftovers of a
# removed app, caches, logs, saved windows, a phone backup, installers and an
# old file in the Trash. Every file is allocated in whole 4 KB blocks and every
# date is fixed, so sizes and dates come out the same on any disk.
# Usage: tests/cli/readme_home.sh TARGET   (TARGET must not exist yet)
set -euo pipefail
home=$1
[[ ! -e $home ]] || { echo "readme_home.sh: $home exists already" >&2; exit 1; }

# file PATH KB: a file of exactly KB kilobytes (1024 bytes) allocated.
file() {
  mkdir -p "$(dirname "$home/$1")"
  fallocate -l "$(($2 * 1024))" "$home/$1"
}
# plist PATH KEY TYPE VALUE ...: an XML property list, in one 4 KB block.
plist() {
  local path=$home/$1
  shift
  mkdir -p "$(dirname "$path")"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<plist version="1.0"><dict>'
    while (($# >= 3)); do
      printf '<key>%s</key><%s>%s</%s>\n' "$1" "$2" "$3" "$2"
      shift 3
    done
    echo '</dict></plist>'
  } >"$path"
  fallocate -n -l 4096 "$path"
}

chat="Applications/Junipero Chat.app"
plist "$chat/Contents/Info.plist" CFBundleIdentifier string com.junipero.chat CFBundleName string "Junipero Chat"
file "$chat/Contents/MacOS/Junipero Chat" 180
file "$chat/Contents/Resources/icon.icns" 20
file "Library/Application Support/com.junipero.chat/messages.db" 44
file "Library/Caches/com.junipero.chat/Cache.db" 136
file "Library/Containers/com.junipero.chat/Data/Library/state" 116
file "Library/HTTPStorages/com.junipero.chat/store" 20
plist "Library/Preferences/com.junipero.chat.plist" Theme string dark
file "Library/Saved Application State/com.junipero.chat.savedState/data.data" 28
file "Library/Application Support/Junipero Chat/settings" 4
file "Library/Logs/Junipero Chat/run.log" 16

# A removed app's leftovers: its container proves the identifier.
file "Library/Containers/com.example.gone/Data/Library/Caches/x" 60
file "Library/Application Support/com.example.gone/library.db" 340
plist "Library/Preferences/com.example.gone.plist" LastOpened string yes

plist "Applications/Browser.app/Contents/Info.plist" CFBundleIdentifier string com.example.browser CFBundleName string Browser
file "Applications/Browser.app/Contents/MacOS/Browser" 900
file "Library/Caches/com.example.browser/Cache.db" 1200
file "Library/Caches/com.example.browser/fsCachedData/0A1B" 300
file "Library/Caches/Homebrew/downloads/node--20.11.0.tar.gz" 2400
file "Library/Caches/pip/http/a/b/c.body" 120
file "Library/Logs/DiagnosticReports/Browser-2024-12-01.ips" 168
file "Library/Logs/com.example.browser/session.log" 68
file "Library/Logs/install.log" 8
file "Library/Saved Application State/com.example.browser.savedState/windows.plist" 24

backup="Library/Application Support/MobileSync/Backup/da9d254e79924d9ba4c8140d5a8686f3613134fd"
plist "$backup/Info.plist" "Device Name" string "Alex's Phone" "Product Name" string "Slate Pro 11" \
  "Last Backup Date" date 2023-01-04T18:30:00Z
file "$backup/Manifest.db" 6900

file "Downloads/Setup-3.2.dmg" 24000
file "Downloads/driver.pkg" 1600
file "Documents/thesis.tex" 12
file ".Trash/old-notes.txt" 4

# Fixed dates, newest last: files and folders alike.
find "$home" -depth -exec touch -h -d "2024-12-01T09:00:00Z" {} +
