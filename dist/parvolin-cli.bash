# bash completion for parvolin-cli
#
# Commands, options and option values are read from the program's own usage text
# (parvolin-cli --help), so the completion always matches the program that is installed.

# Prints one line per command and option: "COMMAND<TAB>OPTION<TAB>VALUES". VALUES is empty for
# a flag, "=" for a free value and the choices otherwise; an OPTION of "FILE" says that the
# command takes files, COMMAND "*" stands for every command and "-" for the program itself.
_parvolin_cli_table()
{
    "$1" --help 2>/dev/null | awk '
        BEGIN { OFS = "\t"; block = 1 }
        /^[[:space:]]*$/ { block = 0; next }
        {
            n = split($0, word, /[[:space:]]+/)
            first = 1
            if (block) {
                for (i = 1; i <= n; i++)
                    if (word[i] == "parvolin-cli") {
                        command = (word[i + 1] ~ /^-/) ? "-" : word[i + 1]
                        if (command != "-") print command, "", ""
                        first = i + (command == "-" ? 1 : 2)
                        break
                    }
            }
            for (i = first; i <= n; i++) {
                token = word[i]
                if (token ~ /^FILE/ && block) { print command, "FILE", ""; continue }
                sub(/^\[/, "", token)
                if (token !~ /^-/) continue
                flag = (token ~ /\]/)
                sub(/[],.].*$/, "", token)
                values = ""
                if (block && !flag && i < n) {
                    value = word[i + 1]
                    sub(/\](\.\.\.)?$/, "", value)
                    if (value !~ /^[-[]/ && value !~ /\.\.\.$/ && value != "|")
                        values = (value ~ /\|/) ? value : "="
                }
                gsub(/\|/, " ", values)
                print (block ? command : "*"), token, values
            }
        }'
}

_parvolin_cli()
{
    local cur prev words cword
    _init_completion -n = || return

    local table
    table=$(_parvolin_cli_table "${words[0]}") || return
    [[ -n $table ]] || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            break
        fi
    done

    if [[ -z $command ]]; then
        local -a names
        names=($(awk -F '\t' '($2 == "" || $1 == "-") && !seen[$1 $2]++ { print ($1 == "-" ? $2 : $1) }' \
            <<<"$table"))
        COMPREPLY=($(compgen -W "${names[*]}" -- "$cur"))
        return
    fi

    # The value of an option: after it, or after "=".
    local option=$prev value_prefix=""
    if [[ $cur == --*=* ]]; then
        option=${cur%%=*}
        value_prefix=$option=
        cur=${cur#*=}
    fi
    local values
    values=$(awk -F '\t' -v c="$command" -v o="$option" \
        '($1 == c || $1 == "*") && $2 == o { print $3; exit }' <<<"$table")
    if [[ -n $values || -n $value_prefix ]]; then
        [[ $values == "=" ]] && return
        COMPREPLY=($(compgen -P "$value_prefix" -W "$values" -- "$cur"))
        return
    fi

    if [[ $cur == -* ]]; then
        local -a options
        options=($(awk -F '\t' -v c="$command" \
            '($1 == c || $1 == "*") && $2 ~ /^-/ { print $2 }' <<<"$table") --help)
        COMPREPLY=($(compgen -W "${options[*]}" -- "$cur"))
        return
    fi

    if grep -q "^$command"$'\t'"FILE" <<<"$table"; then
        _filedir '@(mp3|wma|wav|ogg)'
    fi
} &&
    complete -F _parvolin_cli parvolin-cli

# ex: filetype=sh
