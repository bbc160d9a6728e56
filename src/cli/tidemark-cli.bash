# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for tidemark-cli: commands, each command's options, the
# category ids of --category (from "tidemark-cli list" with the --home,
# --layout and --rules of the line), the recorded cleanups of --cleanup (from
# "tidemark-cli trash --json") and files or folders where a command takes them.
# It needs only bash: without the bash-completion package, source this file
# from ~/.bashrc.

_tidemark_cli_options() {
  case "$1" in
    list) echo "--home --layout --rules --json -j" ;;
    scan) echo "--home --layout --rules --full-disk-access --items -v --json -j" ;;
    inspect) echo "--home --layout --full-disk-access --json -j" ;;
    remove) echo "--home --layout --full-disk-access --include --exclude --quit-apps --yes -y --json -j" ;;
    clean) echo "--home --layout --rules --recommended --category --exclude --yes -y --json -j" ;;
    trash) echo "--home --layout --history --cleanup --remove --yes -y --json -j" ;;
    restore) echo "--home --layout --history --cleanup --json -j" ;;
    *) echo "--home --layout --rules --full-disk-access --json -j" ;;
  esac
  echo "--help -h --version"
}

# A word as the shell would pass it: quotes and backslashes removed, a
# leading ~ expanded. The line is never evaluated.
_tidemark_cli_unquote() {
  local word=$1
  case "$word" in
    \'*\' | \"*\") word=${word:1:${#word}-2} ;;
    "~") word=$HOME ;;
    "~/"*) word=$HOME/${word:2} ;;
    *) IFS= read word <<<"$word" ;; # without -r, read drops the escapes
  esac
  printf '%s' "$word"
}

_tidemark_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--option=value" reaches us as "--option", "=", "value".
  if [[ $cur == "=" ]]; then
    cur=""
  elif [[ $prev == "=" ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  # The command is the first word that is neither an option nor its value.
  # The home, layout, catalogue and history are read from the whole line, so
  # one written after the word being completed counts too: the command will
  # use it.
  local command="" home="" rules="" layout="" history="" i word value
  for ((i = 1; i < ${#COMP_WORDS[@]}; i++)); do
    word=${COMP_WORDS[i]}
    case "$word" in
      --home | --layout | --rules | --full-disk-access | --category | --exclude | --include | --cleanup | --history)
        value=$((i + 1))
        [[ ${COMP_WORDS[value]} == "=" ]] && value=$((value + 1))
        if ((value != COMP_CWORD && value < ${#COMP_WORDS[@]})); then
          case "$word" in
            --home) home=$(_tidemark_cli_unquote "${COMP_WORDS[value]}") ;;
            --layout) layout=$(_tidemark_cli_unquote "${COMP_WORDS[value]}") ;;
            --rules) rules=$(_tidemark_cli_unquote "${COMP_WORDS[value]}") ;;
            --history) history=$(_tidemark_cli_unquote "${COMP_WORDS[value]}") ;;
          esac
        fi
        i=$value
        ;;
      -*) ;;
      *) [[ -z $command && $i -ne $COMP_CWORD ]] && command=$word ;;
    esac
  done
  local program
  program=$(_tidemark_cli_unquote "${COMP_WORDS[0]}")
  local where=(${home:+--home "$home"} ${layout:+--layout "$layout"})

  COMPREPLY=()
  case "$prev" in
    --category)
      # The JSON is one line; an id never holds a quote.
      local ids
      ids=$("$program" list "${where[@]}" ${rules:+--rules "$rules"} --json 2>/dev/null |
        grep -o '"id":"[^"]*"' | cut -d'"' -f4)
      mapfile -t COMPREPLY < <(compgen -W "$ids" -- "$cur")
      return
      ;;
    --cleanup)
      local ids
      ids=$("$program" trash "${where[@]}" ${history:+--history "$history"} --json 2>/dev/null |
        grep -o '"cleanup":[0-9]*' | cut -d: -f2)
      mapfile -t COMPREPLY < <(compgen -W "$ids" -- "$cur")
      return
      ;;
    --home)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return
      ;;
    --rules | --exclude | --include | --history)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return
      ;;
    --full-disk-access)
      mapfile -t COMPREPLY < <(compgen -W "yes no" -- "$cur")
      return
      ;;
    --layout)
      mapfile -t COMPREPLY < <(compgen -W "macos linux" -- "$cur")
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_tidemark_cli_options "$command")" -- "$cur")
  elif [[ -z $command ]]; then
    mapfile -t COMPREPLY < <(compgen -W "list scan inspect remove clean trash restore help" -- "$cur")
  elif [[ $command == inspect || $command == remove || $command == trash || $command == restore ]]; then
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}

complete -o filenames -F _tidemark_cli tidemark-cli
