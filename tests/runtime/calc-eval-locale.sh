#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# calc-eval-locale.sh CALC_EVAL: calc-eval reads and writes numbers with the decimal separator of
# the locale that LC_ALL, LC_NUMERIC or LANG names, unless --separator says otherwise. Where the
# machine lacks the Brazilian locale, it is generated for the test into a folder of its own
# (LOCPATH), so the test does not depend on the locales the machine has; without localedef and
# the locale sources (Debian's "locales" package) it is then skipped. A locale that is not there is named with a "/" inside, which
# the C library takes for no locale's name, so that no machine has it.
set -euo pipefail
calc_eval=$1
skip=77
locale_path=()
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
    command -v localedef >/dev/null || { echo "skipped: no localedef" >&2; exit "$skip"; }
    [ -f /usr/share/i18n/locales/pt_BR ] \
        || { echo "skipped: no locale source pt_BR (install the locales package)" >&2; exit "$skip"; }
    locales=$(mktemp -d)
    trap 'rm -rf "$locales"' EXIT
    localedef -i pt_BR -f UTF-8 "$locales/pt_BR.UTF-8"
    locale_path=(LOCPATH="$locales")
fi

# environment | arguments | line | answer
cases=$(
    cat <<'TABLE'
LANG=pt_BR.UTF-8 | | 1,5	+	1 | 2,5
LANG=pt_BR.UTF-8 | | 10	/	4 | 2,5
LANG=pt_BR.UTF-8 | | 1.5	+	1 | EConvertError: '1.5' is not a valid floating point value
LANG=pt_BR.UTF-8 | --separator . | 1.5	+	1 | 2.5
LANG=C | | 1.5	+	1 | 2.5
LANG=C | | 1,5	+	1 | EConvertError: '1,5' is not a valid floating point value
LANG=C | --separator , | 1,5	+	1 | 2,5
| | 10	/	4 | 2.5
LANG=C LC_NUMERIC=pt_BR.UTF-8 | | 10	/	4 | 2,5
LC_ALL=C LC_NUMERIC=pt_BR.UTF-8 | | 10	/	4 | 2.5
LC_ALL=pt_BR.UTF-8 LANG=C | | 10	/	4 | 2,5
LANG=pt_BR.UTF-8/not-installed | | 10	/	4 | 2.5
LC_NUMERIC=pt_BR.UTF-8/not-installed LANG=pt_BR.UTF-8 | | 10	/	4 | 2.5
TABLE
)

# The sanitizers' settings go on, so that their suppressions hold in the cleared environment.
kept=()
for variable in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!variable:-}" ] && kept+=("$variable=${!variable}")
done
[ -n "${LSAN_OPTIONS:-}" ] && kept+=("LSAN_OPTIONS=$LSAN_OPTIONS:print_suppressions=0")

failures=0
while IFS='|' read -r environment arguments line answer; do
    read -ra environment <<<"$environment"
    read -ra arguments <<<"$arguments"
    line=${line# } line=${line% } answer=${answer# }
    got=$(printf '%s\n' "$line" | env -i "${kept[@]}" "${locale_path[@]}" "${environment[@]}" \
        "$calc_eval" "${arguments[@]}" 2>&1) || true
    if [ "$got" != "$answer" ]; then
        printf 'env %s calc-eval %s <<< %q\n  expected: %s\n  got:      %s\n' \
            "${environment[*]}" "${arguments[*]}" "$line" "$answer" "$got" >&2
        failures=$((failures + 1))
    fi
done <<<"$cases"

"$calc_eval" --help | grep -q "default: the locale's" \
    || { echo "calc-eval --help does not say that the separator is the locale's" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
