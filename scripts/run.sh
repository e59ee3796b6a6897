#!/usr/bin/env bash
# Installs what is missing, builds, and starts the first edition in its class folder
# (--second: the second edition). A class's files are never overwritten: the defaults of the
# first lesson only go where a file is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

program=zahlenflitzer source_folder=drill edition=erste-ausgabe
if [ "${1:-}" = "--second" ]; then
  program=zahlenflitzer2 source_folder=second_edition edition=zweite-ausgabe
fi
folder="${ZAHLENFLITZER_HOME:-$HOME/zahlenflitzer}/$edition"

install_missing "${build_packages[@]}"
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$program" first_lesson

mkdir -p "$folder"
install -m 755 "$build/$source_folder/$program" "$folder/$program"
install -m 644 screen/window/font-licence.txt "$folder/font-licence.txt"
for file in "$build/first-lesson/$program"/*; do
  if [ -e "$file" ] && [ ! -e "$folder/$(basename "$file")" ]; then cp "$file" "$folder/"; fi
done

if [ -z "${DISPLAY:-}" ]; then
  echo "No display: start this on a desktop, or give it a virtual one: xvfb-run -s '-screen 0 1024x768x24' bash scripts/run.sh${1:+ $1}"
  exit 1
fi
echo "Class folder: $folder"
exec "$folder/$program"
