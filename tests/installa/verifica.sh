#!/usr/bin/env bash
# Installs a build into a scratch DESTDIR and checks the tree the way a desktop reads it:
# every file in its place, the launcher and the AppStream entry valid, the icons at their
# sizes, the .mrs type known, the manual pages clean.
set -uo pipefail
build=$1
radice=$(mktemp -d)
trap 'rm -rf "$radice"' EXIT
errori=0
errore() { echo "FAIL: $*"; errori=$((errori + 1)); }

DESTDIR="$radice" cmake --install "$build" --prefix /usr >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
p=$radice/usr
id=org.example.puntilinea

for f in bin/puntilinea bin/puntilinea-cli; do
  [[ -x $p/$f ]] || errore "$f not installed as a program"
done
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/mime/packages/$id.xml share/icons/hicolor/scalable/apps/$id.svg \
         share/man/man1/puntilinea.1 share/man/man1/puntilinea-cli.1 \
         share/man/it/man1/puntilinea.1 share/man/it/man1/puntilinea-cli.1 \
         share/locale/en/LC_MESSAGES/puntilinea-cli.mo; do
  [[ -f $p/$f ]] || errore "$f missing"
done
# The converter's decoding module, which it finds from where it was installed.
[[ -n $(find "$p" -path "$p/lib*/puntilinea/decodifica.so" -print -quit) ]] || errore "the decoding module is missing"
sentito=$(printf 'sos ciao' | LC_ALL=C "$p/bin/puntilinea-cli" morse | LC_ALL=C "$p/bin/puntilinea-cli" wav \
  | LC_ALL=C "$p/bin/puntilinea-cli" decodifica -t 2>&1)
[[ $sentito == "Sos ciao" ]] || errore "the installed converter's decodifica gave '$sentito'"

for lato in 16 22 24 32 48 64 128 256; do
  icona=$p/share/icons/hicolor/${lato}x${lato}/apps/$id.png
  dimensioni=$(identify -format '%wx%h' "$icona" 2>/dev/null)
  [[ $dimensioni == "${lato}x${lato}" ]] || errore "icon ${lato}x${lato} is '$dimensioni'"
done
grep -q '<svg' "$p/share/icons/hicolor/scalable/apps/$id.svg" || errore "scalable icon is no SVG"

desktop-file-validate "$p/share/applications/$id.desktop" || errore "desktop-file-validate"
grep -qx "Icon=$id" "$p/share/applications/$id.desktop" || errore "launcher names another icon"
appstreamcli validate --no-net --pedantic "$p/share/metainfo/$id.metainfo.xml" >/dev/null \
  || errore "appstreamcli validate"

# The database a file manager reads, built from what was installed.
update-mime-database "$p/share/mime" >/dev/null 2>&1 || errore "update-mime-database"
grep -q '^text/x-morse:\*\.mrs$' "$p/share/mime/globs" || errore "*.mrs is not text/x-morse"

for pagina in "$p"/share/man/man1/*.1 "$p"/share/man/it/man1/*.1; do
  avvisi=$(groff -ww -z -man "$pagina" 2>&1)
  [[ -z $avvisi ]] || errore "$(basename "$pagina"): $avvisi"
done

((errori == 0)) && echo "install tree OK"
exit $((errori > 0))
