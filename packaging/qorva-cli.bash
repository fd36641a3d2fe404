# bash completion for qorva-cli                               -*- shell-script -*-
# The options come from `qorva-cli --help` and the setting names from
# `qorva-cli --show-settings`, so both stay those of the installed program;
# the values of the settings that take a name are listed here.

# The values of setting $1 (an option of the same name takes them too).
_qorva_cli_values()
{
    case $1 in
        paper) echo a3 a4 a5 b4 b5 letter legal tabloid a6 b6 custom system ;;
        orientation) echo portrait landscape ;;
        font) echo gothic mincho courier helvetica times ;;
        font-size) echo 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 28 36 48 72 ;;
        tab-width) echo 2 4 8 ;;
        zoom) echo default fit-page fit-width actual-size ;;
        page-layout) echo default single-page continuous facing ;;
        binding) echo left right ;;
        encoding) echo auto utf-8 utf-16 cp932 euc-jp iso-2022-jp windows-1252 ;;
        columns) echo 1 2 3 4 ;;
        wrap) echo character word cut ;;
        highlight-style) echo mono colour ;;
        nup) echo 1 2 4 8 ;;
        nup-order) echo rows columns ;;
        duplex) echo default simplex long short ;;
        watermark-colour) echo grey red blue green ;;
        highlight)
            echo off auto
            sed -n 's/^\([a-z0-9_+-]*\) *=.*/\1/p' /usr/share/source-highlight/lang.map 2>/dev/null
            ;;
        # Texts, lengths and sizes: nothing to offer.
        header-text | title | subject | author | keywords | custom-paper | margin-* | column-gap | header-* | footer-* | include | exclude | watermark | copies | pages) ;;
        chars-per-line | lines-per-page) ;;
        *) echo on off ;;
    esac
}

_qorva_cli()
{
    local cur prev words cword split
    # "=" splits no word: --set NAME=VALUE stays one, --opt=VALUE is split by -s.
    _init_completion -s -n = || return

    case $prev in
        -o | --output)
            _filedir pdf
            return
            ;;
        -s | --settings)
            _filedir ini
            return
            ;;
        -j | --jobs)
            COMPREPLY=($(compgen -W "$(seq 1 "$(nproc 2>/dev/null || echo 4)")" -- "$cur"))
            return
            ;;
        --set)
            if [[ $cur == *=* ]]; then
                # The line is replaced after the "=" only.
                COMPREPLY=($(compgen -W "$(_qorva_cli_values "${cur%%=*}")" -- "${cur#*=}"))
            else
                local names
                names=$("$1" --show-settings 2>/dev/null | sed -n 's/^\([a-z0-9-]*\)=.*/\1=/p')
                COMPREPLY=($(compgen -W "$names" -- "$cur"))
                compopt -o nospace
            fi
            return
            ;;
        --highlight)
            # Its value is optional and only ever given as --highlight=LANG.
            if $split; then
                COMPREPLY=($(compgen -W "$(_qorva_cli_values highlight)" -- "$cur"))
                return
            fi
            ;;
        --*)
            # An option that takes a value names it in --help ("--paper NAME").
            if "$1" --help 2>/dev/null | grep -qE -- "^ +(-., )?$prev [A-Z]"; then
                local values
                values=$(_qorva_cli_values "${prev#--}")
                [[ $values ]] && COMPREPLY=($(compgen -W "$values" -- "$cur"))
                return
            fi
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        local options
        # The option column of --help: up to two blanks after the names.
        options=$("$1" --help 2>/dev/null | sed -n 's/^ \{1,\}\(-[^ ].*\)$/\1/p' |
            sed 's/  .*//' | grep -oE -- '--[a-z0-9-]+')
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _filedir
} &&
    complete -F _qorva_cli qorva-cli

# ex: filetype=sh
