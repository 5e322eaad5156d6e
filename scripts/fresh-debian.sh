#!/usr/bin/env bash
# Runs the README's two commands, `bash scripts/example.sh` and
# `bash scripts/test.sh`, as root on a freshly bootstrapped minimal Debian 12
# with this checkout cloned into /root/p, as a new user would, and prints each
# one's time, exit status and the disk space that the packages it installed take.
# A tool for changing the package lists and the install steps: it shows a step
# that a machine already holding every package would hide.
#
# Needs root, network access to a Debian mirror and about 4 GB in TMPDIR
# (default /var/tmp). The mirror, and the one for security updates, are those
# this machine's apt uses (the first of each in /etc/apt/sources.list.d/*.sources,
# *.list and /etc/apt/sources.list), unless DEBIAN_MIRROR and
# DEBIAN_SECURITY_MIRROR name others. The bootstrapped base (with git, as a new user has it to
# clone) is kept as a tarball in FRESH_DEBIAN_CACHE between runs; every run
# unpacks it afresh and removes it at the end, interrupted or not. The commands'
# output goes to logs in a directory that the run prints and leaves behind.
#
# Usage: scripts/fresh-debian.sh [GIT-REVISION]   (default HEAD: what is committed)
set -euo pipefail

revision=${1:-HEAD}
suite=bookworm
mirror=${DEBIAN_MIRROR:-}
security_mirror=${DEBIAN_SECURITY_MIRROR:-}
cache=${FRESH_DEBIAN_CACHE:-/var/cache/fresh-debian}
base_tarball=$cache/$suite-minbase-git.tar
checkout=$(cd "$(dirname "$0")/.." && pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian.sh: needs root (debootstrap, chroot and mounts)" >&2
  exit 1
fi
commit=$(git -C "$checkout" rev-parse --verify "$revision^{commit}")

# The first archive of binary packages that this machine's apt sources name
# for a release, and the first for its security updates, on two lines
# (either empty when there is none): deb822 stanzas in the .sources files,
# one-line entries in the others; a stanza that is not enabled, a source
# archive and a mirror reached other than over http, https or as a
# directory are passed over.
apt_mirrors() {
  local files=()
  shopt -s nullglob
  files=(/etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list)
  shopt -u nullglob
  [ ! -f /etc/apt/sources.list ] || files+=(/etc/apt/sources.list)
  if [ ${#files[@]} -eq 0 ]; then
    printf '\n\n'
    return
  fi
  awk '
    function consider(uri, suite) {
      if (uri !~ /^(https?|file):/)
        return
      sub(/\/+$/, "", uri)
      if (suite ~ /-security$|\/updates$/) {
        if (security == "")
          security = uri
      } else if (main == "") {
        main = uri
      }
    }
    # One deb822 stanza, its fields in `field`, names in lower case.
    function stanza(    uris, suites, i, j, nu, ns) {
      if (field["types"] ~ /(^|[ \t])deb([ \t]|$)/ && tolower(field["enabled"]) !~ /^[ \t]*no/) {
        nu = split(field["uris"], uris, /[ \t]+/)
        ns = split(field["suites"], suites, /[ \t]+/)
        for (i = 1; i <= nu; i++)
          for (j = 1; j <= ns; j++)
            if (uris[i] != "" && suites[j] != "")
              consider(uris[i], suites[j])
      }
      split("", field)
      name = ""
    }
    FNR == 1 { stanza() }
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^#/)
        next
      if ($0 ~ /^[ \t]*$/) {
        stanza()
        next
      }
      if ($0 ~ /^[ \t]/) {
        if (name != "")
          field[name] = field[name] " " $0
        next
      }
      colon = index($0, ":")
      if (colon == 0)
        next
      name = tolower(substr($0, 1, colon - 1))
      field[name] = substr($0, colon + 1)
      next
    }
    $1 == "deb" {
      line = $0
      sub(/^[ \t]*deb[ \t]+/, "", line)
      sub(/^\[[^]]*\][ \t]*/, "", line)
      n = split(line, words, /[ \t]+/)
      if (n >= 2)
        consider(words[1], words[2])
    }
    END {
      stanza()
      print main
      print security
    }' "${files[@]}"
}
# The mirror given ($1), else the one the apt sources name ($2), else none,
# with a message saying what is missing ($3) and which variable to set ($4).
chosen_mirror() {
  if [ -n "$1" ] || [ -n "$2" ]; then
    echo "${1:-$2}"
    return 0
  fi
  echo "fresh-debian.sh: this machine's apt sources name no $3 (looked in" \
    "/etc/apt/sources.list.d/*.sources, *.list and /etc/apt/sources.list); set $4 to one" >&2
  return 1
}
if [ -z "$mirror" ] || [ -z "$security_mirror" ]; then
  { read -r found_mirror; read -r found_security_mirror; } < <(apt_mirrors)
  mirror=$(chosen_mirror "$mirror" "$found_mirror" "Debian mirror" DEBIAN_MIRROR) || exit 1
  security_mirror=$(chosen_mirror "$security_mirror" "$found_security_mirror" \
    "mirror for security updates (a suite ending in -security)" DEBIAN_SECURITY_MIRROR) || exit 1
fi
echo "Mirrors: $mirror, and $security_mirror for security updates"

work=$(mktemp -d "${TMPDIR:-/var/tmp}/fresh-debian.XXXXXX")
root=$work/root
logs=$(mktemp -d "${TMPDIR:-/var/tmp}/fresh-debian-logs.XXXXXX")
child=

# Stops what still runs in the root, unmounts everything under it and only then
# removes it: removing it with /dev still bound would empty the host's /dev, so
# nothing is removed while a mount is left, and the removal never crosses into
# another file system.
# shellcheck disable=SC2317 # run by the EXIT trap, which shellcheck does not follow
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
    kill -TERM -- "-$child" 2>/dev/null || true
    sleep 2
    kill -KILL -- "-$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  if [ -d "$root" ]; then
    umount -R "$root/dev" 2>/dev/null || umount -lR "$root/dev" 2>/dev/null || true
    umount -R "$root/proc" 2>/dev/null || umount -lR "$root/proc" 2>/dev/null || true
  fi
  if findmnt -rn -o TARGET | grep -qF "$work/"; then
    echo "fresh-debian.sh: $root is still mounted on; left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# ---- the base system, bootstrapped once ----
if [ ! -s "$base_tarball" ]; then
  if ! command -v debootstrap >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null 2>&1
  fi
  mkdir -p "$cache"
  echo "Bootstrapping Debian $suite (minbase, with git) into the cache"
  debootstrap --variant=minbase --include=git "$suite" "$work/base" "$mirror" >"$logs/debootstrap.log" 2>&1 || {
    tail -n 20 "$logs/debootstrap.log" >&2
    exit 1
  }
  tar -C "$work/base" -cf "$base_tarball.part" .
  mv "$base_tarball.part" "$base_tarball"
  rm -rf --one-file-system "$work/base"
fi
mkdir "$root"
tar -C "$root" -xf "$base_tarball"

# As the installer leaves a Debian 12 system: the release, its updates and security.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security_mirror $suite-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"

git clone -q --no-hardlinks "$checkout" "$root/root/p"
git -C "$root/root/p" checkout -q "$commit"
chmod 0700 "$root/root"

# Kilobytes that the installed packages take, as dpkg records them.
installed_kb() {
  # shellcheck disable=SC2016 # ${Installed-Size} is dpkg-query's field, not the shell's
  chroot "$root" dpkg-query -W -f='${Installed-Size}\n' | awk '{ sum += $1 } END { print sum }'
}
# Megabytes from kilobytes.
mb() { echo $(( ($1 + 512) / 1024 )); }

# Runs one command in /root/p inside the root as root, with a login's plain
# environment, in its own process group so that cleanup can stop all of it.
run_in_root() {
  local name=$1
  shift
  local before_kb after_kb start end status
  before_kb=$(installed_kb)
  echo "Running: $*"
  start=$(date +%s)
  setsid chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c 'cd /root/p && "$@"' bash "$@" </dev/null >"$logs/$name.log" 2>&1 &
  child=$!
  status=0
  wait "$child" || status=$?
  child=
  end=$(date +%s)
  after_kb=$(installed_kb)
  if [ "$status" -ne 0 ]; then
    tail -n 10 "$logs/$name.log"
  fi
  printf '%s: status %d, %d s, packages installed: %d MB (%d MB in all)\n' \
    "$*" "$status" $((end - start)) "$(mb $((after_kb - before_kb)))" "$(mb "$after_kb")"
  [ "$status" -eq 0 ]
}

echo "Debian $suite minbase, checkout $commit in /root/p; logs in $logs"
started=$(date +%s)
failed=0
run_in_root example bash scripts/example.sh || failed=1
run_in_root test bash scripts/test.sh || failed=1
# ctest's summaries, the tests that failed and those that skipped themselves
# (a tool missing, say).
grep -E 'tests passed|tests failed' "$logs/test.log" || true
awk '/tests FAILED:|did not run:/ { shown = 1 } shown && !/^\t|FAILED:|did not run:/ { shown = 0 } shown' "$logs/test.log"
echo "Disk used by the root: $(du -sxm "$root" | cut -f1) MB (apt's downloaded packages: $(du -sxm "$root/var/cache/apt/archives" | cut -f1) MB, /root/p with its builds: $(du -sxm "$root/root/p" | cut -f1) MB)"
echo "Both commands: $(( $(date +%s) - started )) s"
exit "$failed"
