# bash completion for orvalis-cli

_orvalis_cli() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --layout)
            COMPREPLY=($(compgen -W 'reading above below hanzi-left reading-left' -- "$cur"))
            return ;;
        --wubi)
            COMPREPLY=($(compgen -W '86 98' -- "$cur"))
            return ;;
        --input-encoding | --output-encoding)
            COMPREPLY=($(compgen -W 'utf8 gbk' -- "$cur"))
            return ;;
        --flags | --wrap | --threads)
            return ;;
        --data)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --paper)
            COMPREPLY=($(compgen -W 'a4 letter' -- "$cur"))
            return ;;
        --html | --docx | --pdf)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--tone-digits --tone-marks --bopomofo --capitalize --upper
            --initials --letter-forms --spaces --hanzi-only --traditional --segment
            --mark-polyphones --alt --wubi --kana --romaji --all-readings --layout --flags
            --wrap --input-encoding --output-encoding --crlf --threads --html --docx --fields
            --pdf --paper --beside --data --help --version' -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -F _orvalis_cli orvalis-cli
