#!/usr/bin/env bash
# Checks the README's two commands on a fresh Debian 12, as an ordinary user with sudo. Run by hand
# as root, not by CI: tests/install/fresh-debian.sh [BRANCH] (default: the current branch); put
# `taskset -c 0,1` before it to give it two cores.
# It makes a root file system with debootstrap from this machine's apt sources (git, sudo and
# ca-certificates added), adds the user "tester" with sudo, clones BRANCH of this repository into
# its home and, entered with unshare --mount and pivot_root (a chroot would keep the web process's
# sandbox from making its namespaces), runs scripts/run until its window shows on a display of this
# machine, then scripts/test. It prints each step's time and what the tests left in /tmp or left
# running, and removes the new root at the end (KEEP_ROOT=1 keeps it; ROOT=DIR uses such a kept
# root again, with a new clone).
set -euo pipefail

[ "$(id -u)" -eq 0 ] || exec sudo -- "$0" "$@"
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
branch=${1:-$(git -C "$repo" rev-parse --abbrev-ref HEAD)}
user=tester
uid=2034
home=/home/$user

command -v debootstrap >/dev/null || env DEBIAN_FRONTEND=noninteractive apt-get install -y debootstrap
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  env DEBIAN_FRONTEND=noninteractive apt-get install -y xvfb xauth xdotool
fi

root=${ROOT:-$(mktemp -d /var/tmp/tessivar-fresh.XXXXXX)}
remove_root() {
  if [ -n "${KEEP_ROOT:-}" ]; then
    echo "kept the new root in $root"
  else
    rm -rf --one-file-system "$root"
  fi
  rm -f "$root".*
}
trap remove_root EXIT

started=$SECONDS
step_started=$SECONDS
step() {
  echo "== $1 ($(date -u +%H:%M:%S), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
  step_started=$SECONDS
}
took() { echo "== $1 took $((SECONDS - step_started)) s"; }

# The first Debian mirror and the security archive of this machine's apt sources.
sources() {
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -nE 's/^deb (\[[^]]*\] )?([^ ]+) .*/\2/p'
  cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -nE 's/^URIs: *//p' | tr ' ' '\n'
}

make_root() {
  mirror=$(sources | grep -E '/debian/?$' | head -n1)
  security=$(sources | grep -E '/debian-security/?$' | head -n1)
  [ -n "$mirror" ] || {
    echo "no Debian mirror in this machine's apt sources" >&2
    exit 1
  }

  chmod 755 "$root"
  step "debootstrap bookworm from $mirror into $root"
  debootstrap --include=git,sudo,ca-certificates bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    {
      tail -n 30 "$root.debootstrap.log" >&2
      exit 1
    }
  rm -f "$root.debootstrap.log"
  took debootstrap

  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
  } >"$root/etc/apt/sources.list"
  # This machine's mirror may serve release files past their date.
  grep -l '^Acquire::Check-' /etc/apt/apt.conf.d/* 2>/dev/null | xargs -r cp -t "$root/etc/apt/apt.conf.d/"
  cp /etc/resolv.conf /etc/hosts "$root/etc/"
  # The new system trusts what this machine trusts (the registries may be reached through a proxy).
  cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/host-ca-certificates.crt"

  chroot "$root" useradd --create-home --shell /bin/bash --uid "$uid" --groups sudo "$user"
  echo "$user ALL=(ALL) NOPASSWD:ALL" >"$root/etc/sudoers.d/$user"
  chmod 0440 "$root/etc/sudoers.d/$user"
}
[ -n "${ROOT:-}" ] || make_root
rm -rf "$root$home/tessivar"
git clone --quiet --branch "$branch" --single-branch "$repo" "$root$home/tessivar"
echo "cloned $branch at $(git -C "$root$home/tessivar" log -1 --format='%h %s')"
chown -R "$uid:$uid" "$root$home/tessivar"

# Runs a command line in the new root as the user, from the clone, with a login's environment.
in_root() {
  unshare --mount --fork -- bash -euc '
    root=$1 user=$2 home=$3 display=$4 command=$5
    mount --make-rprivate /
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    mkdir -p "$root/.host"
    cd "$root"
    pivot_root . .host
    umount -l /.host
    cd /
    exec runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
      PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" \
      XAUTHORITY="$home/.Xauthority" NODE_EXTRA_CA_CERTS=/etc/ssl/host-ca-certificates.crt \
      bash -lc "cd ~/tessivar && $command"' bash "$root" "$user" "$home" "${DISPLAY:-}" "$1"
}

# The new root shares this machine's X display numbers (abstract sockets): hold the ones in use.
hold_displays() {
  mkdir -p "$root/tmp/.X11-unix"
  chmod 1777 "$root/tmp/.X11-unix"
  {
    ls /tmp/.X*-lock 2>/dev/null | sed -nE 's|^/tmp/\.X([0-9]+)-lock$|\1|p'
    sed -nE 's|.*@/tmp/\.X11-unix/X([0-9]+)$|\1|p' /proc/net/unix
  } | sort -un | while read -r n; do
    if [ -f "/tmp/.X$n-lock" ]; then
      cp "/tmp/.X$n-lock" "$root/tmp/.X$n-lock"
    else
      printf '%10d\n' $$ >"$root/tmp/.X$n-lock"
    fi
  done
}

# scripts/run, on a display of this machine as on a desktop: done when its window shows.
run_application() {
  cp "$XAUTHORITY" "$root$home/.Xauthority"
  chown "$uid:$uid" "$root$home/.Xauthority"
  in_root "scripts/run" >"$root.run.log" 2>&1 &
  local runner=$! window=
  until window=$(xdotool search --onlyvisible --name '^TessiVar Orvel$' 2>/dev/null | head -n1) &&
    [ -n "$window" ]; do
    kill -0 "$runner" 2>/dev/null || {
      tail -n 40 "$root.run.log" >&2
      return 1
    }
    sleep 1
  done
  echo "window $window shows: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"
  kill -TERM "$(xdotool getwindowpid "$window")"
  wait "$runner" || true
}
export root user uid home

step "scripts/run as $user"
xvfb-run -a -s "-screen 0 1920x1200x24" bash -c "$(declare -f in_root run_application); run_application"
took "scripts/run"

hold_displays
find "$root/tmp" -mindepth 1 | sort >"$root.tmp-before"
step "scripts/test as $user"
set +e
in_root "scripts/test" 2>&1
status=$?
set -e
took "scripts/test"
echo "== left in /tmp:"
find "$root/tmp" -mindepth 1 | sort | comm -13 "$root.tmp-before" - | sed "s|^$root||"
echo "== left running as $user:"
ps -u "$uid" -o pid=,args= || true
echo "== all steps took $((SECONDS - started)) s; scripts/test exited with $status"
exit "$status"
