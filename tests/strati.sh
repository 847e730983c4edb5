#!/usr/bin/env bash
# Each library under src/ may include its own headers and those of the layers below it,
# never one beside or above it; the engine and the decoder stay free of Qt. Prints every
# include that breaks the order and fails if there is one.
set -uo pipefail
src=${1:-$(dirname "$0")/../src}

# What each folder may include, from the bottom up.
declare -A ammessi=(
  [engine]="engine"
  [ricezione]="ricezione engine"
  [editore]="editore"
  [piattaforma]="piattaforma ricezione engine"
  [finestre]="finestre"
  [finestra]="finestra finestre piattaforma editore ricezione engine"
  [app]="app finestra finestre piattaforma editore ricezione engine"
  [cli]="cli ricezione engine"
)
senzaQt=(engine ricezione)

errori=0
for cartella in "$src"/*/; do
  strato=$(basename "$cartella")
  if [[ -z ${ammessi[$strato]+x} ]]; then
    echo "FAIL: src/$strato is no known layer: add it to tests/strati.sh"
    errori=$((errori + 1))
    continue
  fi
  while IFS= read -r riga; do
    file=${riga%%:*}
    incluso=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"/]+)\/.*/\1/' <<<"${riga#*:}")
    if [[ " ${ammessi[$strato]} " != *" $incluso "* ]]; then
      echo "FAIL: ${file#"$src"/} includes a header of '$incluso', outside what '$strato' may see"
      errori=$((errori + 1))
    fi
  done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$cartella" --include='*.h' --include='*.cpp')
  # An include without a folder would hide its layer.
  while IFS= read -r riga; do
    echo "FAIL: ${riga#"$src"/}: an include names its layer's folder"
    errori=$((errori + 1))
  done < <(grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+"' "$cartella" --include='*.h' --include='*.cpp' | grep -v '\.moc"')
done
for strato in "${senzaQt[@]}"; do
  [[ -d $src/$strato ]] || continue
  while IFS= read -r riga; do
    echo "FAIL: ${riga#"$src"/}: '$strato' is standard C++ only"
    errori=$((errori + 1))
  done < <(grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$src/$strato")
done
if ((errori)); then
  echo "$errori include(s) out of layer order"
  exit 1
fi
echo "layers in order"
