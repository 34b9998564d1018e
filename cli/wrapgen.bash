# Bash completion of the wrapgen tool's options and of the values that some of them take.
_wrapgen() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
        --model)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --out)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return ;;
        --newline)
            mapfile -t COMPREPLY < <(compgen -W "crlf lf" -- "$cur")
            return ;;
        --message-format)
            mapfile -t COMPREPLY < <(compgen -W "gnu msbuild" -- "$cur")
            return ;;
        --scaffold)
            mapfile -t COMPREPLY < <(compgen -W "classic compilable" -- "$cur")
            return ;;
        --scaffold-framework)
            mapfile -t COMPREPLY < <(compgen -W "none nunit xunit mstest" -- "$cur")
            return ;;
        --table | --date | --jobs | --scaffold-namespace | --scaffold-using)
            COMPREPLY=()
            return ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "--model --out --table --date --check --diff --dry-run --newline
        --scaffold --scaffold-namespace --scaffold-using --scaffold-framework --no-bom --always-write --prune
        --prune-other-tables --quiet
        --jobs --message-format --help --version" -- "$cur")
}
complete -F _wrapgen wrapgen
