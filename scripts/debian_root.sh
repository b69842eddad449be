# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# What scripts/in-debian-root and scripts/in-buildd-root share, sourced by both: a fresh root of
# a Debian release for any of Debian's processors, and a command run in it.

# A clean environment for commands in a root.
plain_environment=(env -i LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)

# Reads RELEASE[:ARCH] into release and arch (this machine's when none is given), then checks
# what a root needs: being root, mmdebstrap and the rest (scripts/install-deps root), and a
# way to run ARCH's programs. Where there is none, says so and ends the script: failed under
# CI=true, skipped otherwise.
prepare_root() { # script-name release[:arch]
    release=${2%%:*}
    arch=$(dpkg --print-architecture)
    [[ $2 != *:* ]] || arch=${2#*:}
    [ "$(id -u)" -eq 0 ] || { echo "$1 makes a root file system: run it as root" >&2; exit 1; }
    scripts/install-deps root
    runs_programs_of "$arch" || { [ "${CI:-}" != true ] || exit 1; exit 0; }
}

# Says whether this machine runs programs of processor ARCH, through qemu-user and binfmt_misc
# for a foreign one, mounting binfmt_misc where it is not. One line says why not.
runs_programs_of() { # arch
    local arch=$1
    [ "$arch" != "$(dpkg --print-architecture)" ] || return 0
    if [ ! -e /proc/sys/fs/binfmt_misc/status ]; then
        mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null || true
    fi
    [ ! -e /proc/sys/fs/binfmt_misc/status ] || update-binfmts --enable >/dev/null 2>&1 || true
    arch-test "$arch" >/dev/null 2>&1 && return 0
    echo "This machine cannot run $arch programs: binfmt_misc with qemu-user is not available" \
        "($(arch-test "$arch" 2>&1 | tail -n 1))."
    return 1
}

# Makes a fresh root of RELEASE for ARCH in FOLDER with mmdebstrap, from Debian's mirror, of
# mmdebstrap's VARIANT (apt: the essential packages and apt; buildd: build-essential too);
# further mmdebstrap options may follow.
make_root() { # folder release arch variant [mmdebstrap option...]
    local root=$1 release=$2 arch=$3 variant=$4
    shift 4
    local options=()
    case $release in
    unstable | sid)
        # The mirror keeps serving unstable when its Release file's "Valid-Until" has passed.
        echo "Note: unstable's Release file is taken without its validity date checked," \
            "which this machine's mirror lets expire."
        options+=(--aptopt='Acquire::Check-Valid-Until "false"')
        ;;
    esac
    rm -rf "$root"
    mkdir -p "$root"
    mmdebstrap --quiet --variant="$variant" --architectures="$arch" "${options[@]}" "$@" \
        "$release" "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# Runs a command in ROOT, in a mount namespace of its own (the mounts go with it) and a process
# namespace of its own (so does whatever it leaves running); with --net, in a network namespace
# of its own too, with loopback alone. The root sees this machine's control groups.
in_root() { # root [--net] command...
    local root=$1 network=
    shift
    [ "$1" != --net ] || { network=--net; shift; }
    unshare --mount --pid --fork $network bash -c '
        set -e
        root=$1
        network=$2
        shift 2
        mount --make-rprivate /
        mount -t proc proc "$root/proc"
        mount -t sysfs sysfs "$root/sys"
        # The control groups, as on this machine: a test sets a task limit in one.
        [ ! -d /sys/fs/cgroup ] || mount --rbind /sys/fs/cgroup "$root/sys/fs/cgroup"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs tmpfs "$root/tmp"
        mount -t tmpfs tmpfs "$root/run"
        [ -z "$network" ] || ip link set lo up
        exec chroot "$root" "$@"' -- "$root" "$network" "$@"
}
