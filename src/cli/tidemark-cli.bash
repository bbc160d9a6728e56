# bash completion for tidemark-cli: commands, each command's options, the
# category ids of --category (from "tidemark-cli list", with the --layout
# and --rules given) and files or folders where a command takes them.

_tidemark_cli_options() {
  case "$1" in
    list) echo "--layout --rules --json -j" ;;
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

_tidemark_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--option=value" reaches us as "--option", "=", "value".
  if [[ $cur == "=" ]]; then
    cur=""
  elif [[ $prev == "=" ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  # The command is the first word that is neither an option nor its value;
  # the catalogue is the last --rules (and --layout) before the word being
  # completed.
  local command="" rules="" layout="" i word value
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case "$word" in
      --home | --layout | --rules | --full-disk-access | --category | --exclude | --include | --cleanup | --history)
        value=$((i + 1))
        [[ ${COMP_WORDS[value]} == "=" ]] && value=$((value + 1))
        [[ $word == --rules && $value -lt $COMP_CWORD ]] && rules=${COMP_WORDS[value]}
        [[ $word == --layout && $value -lt $COMP_CWORD ]] && layout=${COMP_WORDS[value]}
        i=$value
        ;;
      -*) ;;
      *) [[ -z $command ]] && command=$word ;;
    esac
  done

  COMPREPLY=()
  case "$prev" in
    --category)
      local ids
      ids=$("${COMP_WORDS[0]}" list ${layout:+--layout "$layout"} ${rules:+--rules "$rules"} 2>/dev/null |
        tail -n +2 | cut -d' ' -f1)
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
    --cleanup) return ;;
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
