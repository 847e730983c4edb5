#!/usr/bin/env bash
# The translations are finished and cover every text: each .ts is exactly what lupdate
# makes of the sources (no entry missing, none left over) with every entry translated;
# every message of the converter is translated, none fuzzy, in every .po; and no text a
# person reads is written in the sources without being marked for translation.
# verifica.sh SOURCE_DIR LUPDATE WINDOW_SOURCES...
set -uo pipefail
sorgente=$1
lupdate=$2
shift 2
interfaccia=("$@")
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
errori=0
errore() { echo "FAIL: $*"; errori=$((errori + 1)); }

# --- The window (Qt Linguist) ---------------------------------------------------------------
for ts in "$sorgente"/translations/*.ts; do
  nome=$(basename "$ts")
  cp "$ts" "$temp/$nome"
  "$lupdate" -silent -I "$sorgente/src" "${interfaccia[@]}" -ts "$temp/$nome" \
    -no-obsolete -locations none -source-language it_IT >/dev/null 2>"$temp/lupdate.err" \
    || { errore "lupdate: $(cat "$temp/lupdate.err")"; continue; }
  differenze=$(diff "$ts" "$temp/$nome")
  [[ -z $differenze ]] || errore "translations/$nome is not what lupdate makes of the sources (run make traduzioni):"$'\n'"$differenze"
  if grep -q 'type="unfinished"\|type="vanished"\|type="obsolete"' "$temp/$nome"; then
    errore "translations/$nome has unfinished entries:"$'\n'"$(grep -B2 'type="unfinished"' "$temp/$nome" | grep '<source>')"
  fi
done

# --- The converter (gettext) ----------------------------------------------------------------
mapfile -t sorgenti_cli < <(grep -v '^#' "$sorgente/po/POTFILES.in" | sed "s|^|$sorgente/|")
xgettext --from-code=UTF-8 --language=C++ --keyword=_ --keyword=N_ --no-location \
  --output="$temp/puntilinea-cli.pot" "${sorgenti_cli[@]}" || errore "xgettext"
while read -r lingua; do
  po=$sorgente/po/$lingua.po
  msgfmt --check --output-file=/dev/null "$po" || errore "msgfmt --check $lingua.po"
  # Every message of the sources is in the catalogue, translated and not fuzzy.
  msgcmp "$po" "$temp/puntilinea-cli.pot" 2>"$temp/msgcmp.err" \
    || errore "po/$lingua.po misses translations (run make traduzioni, then translate):"$'\n'"$(cat "$temp/msgcmp.err")"
done < <(grep -v '^#' "$sorgente/po/LINGUAS")

# --- Texts that bypass translation ----------------------------------------------------------
# Every string in the sources, less those marked for translation; what is left and reads
# like words to a person (two words, the second in small letters, or a sentence's end)
# was forgotten. A plural form is marked with its singular.
testi_scoperti() { # POT_OF_ALL POT_OF_MARKED → the unmarked texts that read as words
  msgcomm --unique --no-wrap --output-file=- "$1" "$2" 2>/dev/null \
    | sed -n 's/^msgid "\(.*\)"$/\1/p' \
    | grep -vxF -f <(sed -n 's/^msgid_plural "\(.*\)"$/\1/p' "$2") \
    | grep -E '[[:alpha:]]+ [[:lower:]]{2,}|[[:alpha:]]{2,}(\.\.\.|[.?!])$'
}
xgettext --from-code=UTF-8 --language=C++ --extract-all --no-location --no-wrap \
  --output="$temp/interfaccia-tutti.pot" "${interfaccia[@]}" 2>/dev/null
xgettext --from-code=UTF-8 --language=C++ -k --keyword=tr --keyword=translate:2 --keyword=QT_TRANSLATE_NOOP:2 \
  --keyword=QT_TR_NOOP --no-location --no-wrap --output="$temp/interfaccia-marcati.pot" "${interfaccia[@]}" 2>/dev/null
scoperti=$(testi_scoperti "$temp/interfaccia-tutti.pot" "$temp/interfaccia-marcati.pot")
[[ -z $scoperti ]] || errore "window texts not marked for translation:"$'\n'"$scoperti"
xgettext --from-code=UTF-8 --language=C++ --extract-all --no-location --no-wrap \
  --output="$temp/cli-tutti.pot" "${sorgenti_cli[@]}" 2>/dev/null
xgettext --from-code=UTF-8 --language=C++ -k --keyword=_ --keyword=N_ --keyword=ngettext:1,2 --no-location \
  --no-wrap --output="$temp/cli-marcati.pot" "${sorgenti_cli[@]}" 2>/dev/null
scoperti=$(testi_scoperti "$temp/cli-tutti.pot" "$temp/cli-marcati.pot")
[[ -z $scoperti ]] || errore "converter texts not marked for translation:"$'\n'"$scoperti"

((errori == 0)) && echo "translations OK"
exit $((errori > 0))
