#!/usr/bin/env bash
# Installs the named Debian packages that are not installed yet; as root
# directly, otherwise through sudo. Without the packages they recommend: the
# callers name every package that the build, the document and the tests need,
# and the recommended ones (documentation, other fonts, debuggers) only take
# disk and time.
set -euo pipefail

missing=()
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
