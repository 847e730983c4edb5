#!/usr/bin/env bash
# Unpacks the two Debian packages in DIR into throw-away roots, one each, and checks that
# every file lands where the README says and in the package it belongs to, that the
# converter needs no Qt and works from there, and that the window answers --version with
# the packaged version.
set -uo pipefail
cartella=$1
radice=$(mktemp -d)
trap 'rm -rf "$radice"' EXIT
errori=0
errore() { echo "FAIL: $*"; errori=$((errori + 1)); }

pacchetto() { # name → its .deb
  local trovati=("$cartella"/"$1"_*_*.deb)
  [[ -f ${trovati[0]} ]] || { echo "FAIL: no $1 package in $cartella"; exit 1; }
  echo "${trovati[0]}"
}
finestra=$(pacchetto puntilinea)
convertitore=$(pacchetto puntilinea-cli)
versione=$(dpkg-deb -f "$finestra" Version)

id=org.example.puntilinea
atteso_finestra="usr/bin/puntilinea
usr/share/applications/$id.desktop
usr/share/doc/puntilinea/changelog.gz
usr/share/doc/puntilinea/copyright
usr/share/icons/hicolor/128x128/apps/$id.png
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/22x22/apps/$id.png
usr/share/icons/hicolor/24x24/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/64x64/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/it/man1/puntilinea.1.gz
usr/share/man/man1/puntilinea.1.gz
usr/share/metainfo/$id.metainfo.xml
usr/share/mime/packages/$id.xml"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
atteso_convertitore="usr/bin/puntilinea-cli
usr/lib/$multiarch/puntilinea/decodifica.so
usr/share/doc/puntilinea-cli/changelog.gz
usr/share/doc/puntilinea-cli/copyright
usr/share/locale/en/LC_MESSAGES/puntilinea-cli.mo
usr/share/man/it/man1/puntilinea-cli.1.gz
usr/share/man/man1/puntilinea-cli.1.gz"

# Each package alone, in its own root: the file list is exactly what it should hold.
for coppia in "puntilinea:$finestra:atteso_finestra" "puntilinea-cli:$convertitore:atteso_convertitore"; do
  IFS=: read -r nome deb lista <<<"$coppia"
  mkdir -p "$radice/$nome"
  dpkg -x "$deb" "$radice/$nome" || { errore "dpkg -x $deb"; continue; }
  trovati=$(cd "$radice/$nome" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
  differenze=$(diff <(LC_ALL=C sort <<<"${!lista}") <(echo "$trovati"))
  [[ -z $differenze ]] || errore "$nome holds other files than expected (< expected, > found):"$'\n'"$differenze"
done
f=$radice/puntilinea
c=$radice/puntilinea-cli

# The converter: no Qt in what it links or declares, and it translates.
if ldd "$c/usr/bin/puntilinea-cli" | grep -qi 'qt'; then
  errore "puntilinea-cli links Qt: $(ldd "$c/usr/bin/puntilinea-cli" | grep -i qt)"
fi
dpkg-deb -f "$convertitore" Depends | grep -qi 'qt' && errore "puntilinea-cli depends on Qt: $(dpkg-deb -f "$convertitore" Depends)"
morse=$(printf 'sos' | LC_ALL=C "$c/usr/bin/puntilinea-cli" morse)
[[ $morse == "···/ ---/ ···" ]] || errore "puntilinea-cli morse gave '$morse'"
testo=$(printf '... --- ...' | LC_ALL=C "$c/usr/bin/puntilinea-cli" testo)
[[ $testo == "Sos" ]] || errore "puntilinea-cli testo gave '$testo'"
# The decoder's libraries come with its module only, which is found where it was unpacked.
if ldd "$c/usr/bin/puntilinea-cli" | grep -qE 'sndfile|fftw'; then
  errore "puntilinea-cli itself links the decoder's libraries"
fi
sentito=$(printf 'sos ciao' | LC_ALL=C "$c/usr/bin/puntilinea-cli" morse | LC_ALL=C "$c/usr/bin/puntilinea-cli" wav \
  | LC_ALL=C "$c/usr/bin/puntilinea-cli" decodifica -t)
[[ $sentito == "Sos ciao" ]] || errore "puntilinea-cli decodifica heard '$sentito'"
[[ $(LC_ALL=C "$c/usr/bin/puntilinea-cli" --version) == "puntilinea-cli $versione" ]] \
  || errore "puntilinea-cli --version is not $versione"
# Its English catalogue is found where it was unpacked (C.UTF-8 exists on every system,
# and lets LANGUAGE choose).
aiuto=$(LC_ALL=C.UTF-8 LANGUAGE=en "$c/usr/bin/puntilinea-cli" --help | head -n 1)
[[ $aiuto == "Usage: puntilinea-cli [OPTIONS] COMMAND [FILE]" ]] || errore "English help begins '$aiuto'"

# The window answers on a terminal, without a desktop, with the packaged version.
risposta=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C "$f/usr/bin/puntilinea" --version 2>&1)
[[ $risposta == "puntilinea $versione" ]] || errore "puntilinea --version answered '$risposta'"
grep -qx 'Exec=puntilinea %f' "$f/usr/share/applications/$id.desktop" || errore "the launcher starts something else"

((errori == 0)) && echo "packages OK: $(basename "$finestra") $(basename "$convertitore")"
exit $((errori > 0))
